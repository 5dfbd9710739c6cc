#include "runtime/GeneratedDependencyProvider.h"

namespace runtime {

std::vector<HostBinding> GeneratedDependencyProvider::hostBindings() const {
  return {};
}

}  // namespace runtime
