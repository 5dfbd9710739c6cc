/*
 * Looks the application's provider up by its fixed class name in the class registry.
 */
#include "appframework/ModuleProviderBase.h"

namespace appframework {

std::shared_ptr<ModuleProviderBase> ModuleProviderBase::registeredProvider() {
  return foundation::ClassRegistry<ModuleProviderBase>::shared().create(kModuleProviderClassName);
}

}  // namespace appframework
