#pragma once

// The bundle's event handler props of the mounted components: for each tag,
// the props the bundle gave (as already read, so that no getter runs again),
// merged over the earlier ones, so that an update that leaves a handler out
// keeps the earlier one.
// Threads: JavaScript thread only; `clear` runs before the context is
// released.

#include <JavaScriptCore/JavaScript.h>

#include <map>
#include <string>

#include "foundation/Dictionary.h"
#include "js/ProtectedValue.h"
#include "runtime/RawProps.h"

namespace runtime {

class EventHandlers {
 public:
  // `props` must have been parsed.
  void merge(JSContextRef ctx, int tag, const RawProps& props);
  void remove(int tag) { props_.erase(tag); }
  void clear() { props_.clear(); }
  // Calls the handler of the event, if the component has one.
  void dispatch(JSContextRef ctx, int tag, const std::string& eventName, const foundation::Dictionary& payload) const;

 private:
  std::map<int, js::ProtectedValue> props_;
};

}  // namespace runtime
