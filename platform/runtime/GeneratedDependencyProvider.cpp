#include "runtime/GeneratedDependencyProvider.h"

#include "appframework/ModuleRegistry.h"
#include "runtime/NativeViewLayer.h"

namespace runtime {

std::vector<HostBinding> GeneratedDependencyProvider::hostBindings() const {
  return {appframework::installNativeModules, installNativeViewLayer};
}

}  // namespace runtime
