#pragma once

// The runtime factory's delegate: where the bundle lies and which dependency
// provider the runtime uses.
//
// Contract: `dependencyProvider` must be set before the factory starts the
// runtime. `bundleURL` answers none by default. `sourceURLForBridge` is the
// question the factory asks on behalf of its bridge; by default it answers
// `bundleURL()`.
// Threads: set up on the main thread; the factory asks on the main thread.

#include <memory>
#include <optional>

#include "foundation/URL.h"
#include "runtime/DependencyProvider.h"
#include "runtime/RuntimeBridge.h"

namespace runtime {

class RuntimeFactoryDelegate {
 public:
  virtual ~RuntimeFactoryDelegate() = default;

  std::shared_ptr<DependencyProvider> dependencyProvider() const { return dependencyProvider_; }
  void setDependencyProvider(std::shared_ptr<DependencyProvider> provider) { dependencyProvider_ = std::move(provider); }

  virtual std::optional<foundation::URL> bundleURL() const { return std::nullopt; }
  virtual std::optional<foundation::URL> sourceURLForBridge(const RuntimeBridge& bridge) const;

 private:
  std::shared_ptr<DependencyProvider> dependencyProvider_;
};

}  // namespace runtime
