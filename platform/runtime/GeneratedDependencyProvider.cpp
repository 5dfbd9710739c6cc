#include "runtime/GeneratedDependencyProvider.h"

#include "appframework/ModuleRegistry.h"
#include "bridge/HostBridge.h"
#include "runtime/NativeViewLayer.h"

namespace runtime {

std::vector<HostBinding> GeneratedDependencyProvider::hostBindings() const {
  return {appframework::installNativeModules, installNativeViewLayer, bridge::installHostBridge};
}

}  // namespace runtime
