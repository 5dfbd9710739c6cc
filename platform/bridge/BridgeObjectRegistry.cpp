/*
 * Keeps named constructors in a map guarded by one mutex, with a separate list for registration
 * order; lookups copy the constructor out under the lock and call it after the lock is released.
 */
#include "bridge/BridgeObjectRegistry.h"

#include <stdexcept>

namespace bridge {

BridgeObjectRegistry& BridgeObjectRegistry::shared() {
  static BridgeObjectRegistry registry;
  return registry;
}

void BridgeObjectRegistry::registerConstructor(const std::string& name, const BridgeObjectConstructor& constructor) {
  std::lock_guard lock(mutex_);
  // emplace leaves an existing entry in place and reports false, so a duplicate name neither
  // replaces the constructor nor appears twice in the name list.
  if (constructors_.emplace(name, constructor).second) names_.push_back(name);
}

std::shared_ptr<BridgeObject> BridgeObjectRegistry::createObject(const std::string& name) const {
  BridgeObjectConstructor constructor;
  {
    std::lock_guard lock(mutex_);
    auto found = constructors_.find(name);
    if (found == constructors_.end()) {
      throw std::invalid_argument("No bridge object is registered under the name \"" + name + "\"");
    }
    constructor = found->second;
  }
  return constructor();
}

bool BridgeObjectRegistry::hasObject(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return constructors_.contains(name);
}

std::vector<std::string> BridgeObjectRegistry::objectNames() const {
  std::lock_guard lock(mutex_);
  return names_;
}

}  // namespace bridge
