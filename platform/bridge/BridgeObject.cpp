/*
 * Defines the base bridge object's identity equality and text form, and fills the shared base
 * member table with name, equals, toString and dispose only once.
 */
#include "bridge/BridgeObject.h"

#include "bridge/Members.h"

namespace bridge {

// Compares addresses, so an object equals only itself, and a null other is never equal.
bool BridgeObject::equals(const std::shared_ptr<BridgeObject>& other) const {
  return other.get() == this;
}

std::string BridgeObject::toString() const {
  return "[BridgeObject " + name_ + "]";
}

void BridgeObject::registerMethods() {
  MemberTable& table = MemberTable::base();
  table.fillOnce([](MemberTable& members) {
    members.addGetter(getter<BridgeObject>("name", &BridgeObject::name));
    members.addMethod(method<BridgeObject>("equals", &BridgeObject::equals));
    members.addMethod(method<BridgeObject>("toString", &BridgeObject::toString));
    members.addMethod(method<BridgeObject>("dispose", &BridgeObject::dispose));
  });
  // Runs on every call, so each object selects the base table even after the first one filled it.
  table_ = &table;
}

}  // namespace bridge
