/*
 * Registers the provider's subscribers before its host-delegate handlers, each made fresh through
 * its class reference's `make`, so a class listed twice yields two instances.
 */
#include "appframework/AppDelegateLoader.h"

#include "appframework/AppEventDispatcher.h"

namespace appframework {

void AppDelegateLoader::load(const ModuleProviderBase& provider) {
  for (const auto& subscriber : provider.appEventSubscribers()) {
    AppEventDispatcher::shared().registerSubscriber(subscriber.make());
  }
  for (const auto& entry : provider.hostDelegateHandlers()) {
    HostDelegateHandlers::shared().registerHandler(entry.packageName, entry.handler.make());
  }
}

}  // namespace appframework
