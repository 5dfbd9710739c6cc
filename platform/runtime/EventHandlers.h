#pragma once

// The bundle's event handler props of the mounted components: for each tag,
// the props object the bundle gave, merged over the earlier ones, so that an
// update that leaves a handler out keeps the earlier one.
// Threads: JavaScript thread only; `clear` runs before the context is
// released.

#include <JavaScriptCore/JavaScript.h>

#include <map>
#include <string>

#include "foundation/Dictionary.h"
#include "js/ProtectedValue.h"

namespace runtime {

class EventHandlers {
 public:
  void merge(JSContextRef ctx, int tag, JSObjectRef props);
  void remove(int tag) { props_.erase(tag); }
  void clear() { props_.clear(); }
  // Calls the handler of the event, if the component has one.
  void dispatch(JSContextRef ctx, int tag, const std::string& eventName, const foundation::Dictionary& payload) const;

 private:
  std::map<int, js::ProtectedValue> props_;
};

}  // namespace runtime
