#pragma once

// What the runtime takes from its delegate's dependency provider: the host
// bindings that the generated module and component dependencies install.
// Threads: asked once, on the JavaScript thread, while the runtime starts.

#include <vector>

#include "runtime/HostBinding.h"

namespace runtime {

class DependencyProvider {
 public:
  virtual ~DependencyProvider() = default;
  virtual std::vector<HostBinding> hostBindings() const = 0;
};

}  // namespace runtime
