#pragma once

// The process-wide registry of named constructors of bridge objects, which
// JavaScript reaches as `host.bridge` (bridge/HostBridge.h).
//
// Contract:
// - `shared()` creates the registry on first use, so constructors may be
//   registered from static initialisers in any order.
// - `registerConstructor` keeps the first constructor registered under a
//   name; a later one under the same name is dropped without a word.
// - `createObject` finds the name exactly (letter case counts) and calls its
//   constructor on every request, on the calling thread; nothing is cached.
//   An unknown name fails with std::invalid_argument.
// - `objectNames` lists the names in the order they were registered.
// Threads: any; the registry guards its map with a lock, held only while the
// map is read or written, never while a constructor runs.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "bridge/BridgeObject.h"

namespace bridge {

using BridgeObjectConstructor = std::function<std::shared_ptr<BridgeObject>()>;

class BridgeObjectRegistry {
 public:
  static BridgeObjectRegistry& shared();

  void registerConstructor(const std::string& name, const BridgeObjectConstructor& constructor);
  std::shared_ptr<BridgeObject> createObject(const std::string& name) const;
  bool hasObject(const std::string& name) const;
  std::vector<std::string> objectNames() const;

 private:
  BridgeObjectRegistry() = default;

  mutable std::mutex mutex_;
  std::map<std::string, BridgeObjectConstructor> constructors_;
  std::vector<std::string> names_;
};

}  // namespace bridge
