/*
 * Handlers live in a mutex-guarded vector inside a function-local singleton: registration appends,
 * and reading returns a copy.
 */
#include "appframework/HostDelegateHandler.h"

namespace appframework {

HostDelegateHandlers& HostDelegateHandlers::shared() {
  static HostDelegateHandlers handlers;
  return handlers;
}

void HostDelegateHandlers::registerHandler(std::string packageName, std::shared_ptr<HostDelegateHandler> handler) {
  std::lock_guard lock(mutex_);
  handlers_.push_back({std::move(packageName), std::move(handler)});
}

std::vector<RegisteredHostDelegateHandler> HostDelegateHandlers::handlers() const {
  std::lock_guard lock(mutex_);
  // Duplicate package names are kept as separate entries in registration order.
  return handlers_;
}

}  // namespace appframework
