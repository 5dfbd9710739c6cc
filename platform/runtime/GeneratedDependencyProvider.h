#pragma once

// The dependency provider generated for this application: every facility the
// bundle reaches through `host` beyond the runtime's own core.
// Threads: any; it keeps no state.

#include "runtime/DependencyProvider.h"

namespace runtime {

class GeneratedDependencyProvider : public DependencyProvider {
 public:
  std::vector<HostBinding> hostBindings() const override;
};

}  // namespace runtime
