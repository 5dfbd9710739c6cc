/*
 * Lists the host bindings this application installs: native modules, the native view layer, the
 * host bridge and host transfer, in that order.
 */
#include "runtime/GeneratedDependencyProvider.h"

#include "appframework/ModuleRegistry.h"
#include "bridge/HostBridge.h"
#include "runtime/NativeViewLayer.h"
#include "transfer/HostTransfer.h"

namespace runtime {

std::vector<HostBinding> GeneratedDependencyProvider::hostBindings() const {
  return {appframework::installNativeModules, installNativeViewLayer, bridge::installHostBridge,
          &transfer::installHostTransfer};
}

}  // namespace runtime
