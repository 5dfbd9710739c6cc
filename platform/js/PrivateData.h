#pragma once

// What the host keeps in the private slot of the engine objects it makes
// from its own classes (host functions, bridge objects).
//
// Contract:
// - The private slot of every engine object in this process holds either
//   nothing or a `PrivateData` that the host put there; classes with private
//   data use `finalizePrivateData` as their finalizer, so the object owns its
//   data and deletes it when the engine collects the object (which may happen
//   on any thread).
// - `privateDataOf` answers the data of any object, null for objects without
//   any (plain objects, arrays, functions made by the engine). Telling one
//   kind of host object from another is a `dynamic_cast` of the answer, which
//   costs far less than asking the engine for the object's class.
// Threads: `privateDataOf` on the JavaScript thread; the finalizer anywhere.

#include <JavaScriptCore/JavaScript.h>

namespace js {

class PrivateData {
 public:
  virtual ~PrivateData() = default;
};

PrivateData* privateDataOf(JSObjectRef object);

void finalizePrivateData(JSObjectRef object);

}  // namespace js
