#include "runtime/GeneratedDependencyProvider.h"

#include "runtime/NativeViewLayer.h"

namespace runtime {

std::vector<HostBinding> GeneratedDependencyProvider::hostBindings() const {
  return {installNativeViewLayer};
}

}  // namespace runtime
