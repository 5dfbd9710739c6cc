#pragma once

// What the bridge runtime keeps per JavaScript runtime: the value cache, and
// the prototype object made from each member table (chained like the tables).
// A member's function is one of the engine's own callback functions, which
// it calls on a shorter path than an object with a class; the state knows
// which member each of them stands for.
//
// Contract: `current()` answers the state of the runtime whose JavaScript
// thread calls it, made on first use; the runtime's teardown releases the
// state's engine values before the context goes (cached functions report
// released afterwards).
// Threads: JavaScript thread only.

#include <JavaScriptCore/JavaScript.h>

#include <map>
#include <string>
#include <unordered_map>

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
  // The member whose function this is (one that a prototype was made with).
  const MemberEntry& memberOf(JSObjectRef function) const { return *members_.at(function); }

 private:
  JSObjectRef makePrototype(JSContextRef ctx, const MemberTable& table);
  JSObjectRef makeMemberFunction(JSContextRef ctx, const std::string& name, const MemberEntry& member);
  void defineAccessor(JSContextRef ctx, JSObjectRef prototype, const std::string& name, const MemberEntry* getter,
                      const MemberEntry* setter);

  ValueCache valueCache_;
  std::map<const MemberTable*, js::ProtectedValue> prototypes_;
  // Entries live as long as the process; a function the engine collected
  // leaves its entry behind, to be replaced if its address comes again.
  std::unordered_map<JSObjectRef, const MemberEntry*> members_;
};

}  // namespace bridge
