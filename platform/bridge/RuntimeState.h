#pragma once

// What the bridge runtime keeps per JavaScript runtime: the value cache, and
// the prototype object made from each member table (chained like the tables).
//
// Contract: `current()` answers the state of the runtime whose JavaScript
// thread calls it, made on first use; the runtime's teardown releases the
// state's engine values before the context goes (cached functions report
// released afterwards).
// Threads: JavaScript thread only.

#include <JavaScriptCore/JavaScript.h>

#include <map>

#include "bridge/MemberTable.h"
#include "bridge/ValueCache.h"
#include "js/ProtectedValue.h"

namespace bridge {

class RuntimeState {
 public:
  static RuntimeState& current();

  ValueCache& valueCache() { return valueCache_; }
  // The prototype that shows the table's members, made on first use.
  JSObjectRef prototypeFor(JSContextRef ctx, const MemberTable& table);

 private:
  JSObjectRef makePrototype(JSContextRef ctx, const MemberTable& table);

  ValueCache valueCache_;
  std::map<const MemberTable*, js::ProtectedValue> prototypes_;
};

}  // namespace bridge
