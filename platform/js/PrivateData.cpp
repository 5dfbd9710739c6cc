/*
 * Reads a host object's PrivateData from its private slot, and deletes that data when the engine
 * finalizes the object.
 */
#include "js/PrivateData.h"

namespace js {

PrivateData* privateDataOf(JSObjectRef object) {
  return static_cast<PrivateData*>(JSObjectGetPrivate(object));
}

void finalizePrivateData(JSObjectRef object) {
  delete privateDataOf(object);
}

}  // namespace js
