#pragma once

// Writes a native record as a new plain JavaScript object: one property per
// field, created in the order the fields are written (so `Object.keys` and
// JSON.stringify see declaration order), every field included; an absent
// optional field is a property holding undefined. Key names come from the
// runtime's cache of property names.
// Threads: JavaScript thread only.

#include <JavaScriptCore/JavaScript.h>

#include "bridge/Convert.h"
#include "js/PropertyNames.h"
#include "js/Values.h"

namespace bridge {

class RecordWriter {
 public:
  explicit RecordWriter(JSContextRef ctx) : ctx_(ctx), object_(js::makeObject(ctx)) {}

  template <class T>
  RecordWriter& field(const char* key, const T& value) {
    js::setProperty(ctx_, object_, js::propertyName(key), Convert<T>::toJS(ctx_, value));
    return *this;
  }

  JSObjectRef object() const { return object_; }

 private:
  JSContextRef ctx_;
  JSObjectRef object_;
};

}  // namespace bridge
