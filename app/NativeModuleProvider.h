#pragma once

// The composition root of the native side: the native modules the bundle can
// call, the application-event subscribers, the host-delegate handler and the
// code-sign entitlements. The app framework finds it by its class name, at
// load time for the subscribers and the handler and when the runtime starts
// for the modules; nothing in the application calls it.
// Threads: any; it keeps no state, and every call builds a new list.

#include "appframework/ModuleProviderBase.h"

namespace quorin {

class NativeModuleProvider : public appframework::ModuleProviderBase {
 public:
  std::vector<appframework::ModuleListEntry> moduleClasses() const override;
  std::vector<appframework::AppEventSubscriberClass> appEventSubscribers() const override;
  std::vector<appframework::HostDelegateHandlerEntry> hostDelegateHandlers() const override;
  appframework::CodeSignEntitlements codeSignEntitlements() const override;
};

}  // namespace quorin
