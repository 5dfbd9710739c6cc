#pragma once

// The module provider: the application's composition root that tells the app
// framework its native modules, application-event subscribers, host-delegate
// handlers and code-sign entitlements.
//
// Contract:
// - The framework finds the application's provider on its own, by the fixed
//   class name `kModuleProviderClassName` in the class registry of
//   `ModuleProviderBase`. The application registers its provider with
//   `APPFRAMEWORK_REGISTER_MODULE_PROVIDER(Class)` at namespace scope; that
//   registration runs in an early phase of static initialisation
//   (`kClassRegistrationPriority`), so it is in place before the
//   application-delegate loader runs (`kApplicationLoadPriority`), whatever
//   the order of the translation units.
// - Each list operation builds a new value on every call; the base answers
//   empty lists and the entitlements of "{}".
// Threads: the operations run on whatever thread asks; providers keep no state.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "appframework/AppContext.h"
#include "appframework/AppEventSubscriber.h"
#include "appframework/ClassReference.h"
#include "appframework/CodeSignEntitlements.h"
#include "appframework/HostDelegateHandler.h"
#include "appframework/Module.h"

namespace appframework {

using ModuleClass = ClassReference<Module, std::shared_ptr<const AppContext>>;
using AppEventSubscriberClass = ClassReference<AppEventSubscriber>;
using HostDelegateHandlerClass = ClassReference<HostDelegateHandler>;

// A module of the module list, with an optional JavaScript name that
// replaces the one of the module's definition.
struct ModuleListEntry {
  ModuleClass module;
  std::optional<std::string> name;
  bool operator==(const ModuleListEntry&) const = default;
};

struct HostDelegateHandlerEntry {
  std::string packageName;
  HostDelegateHandlerClass handler;
  bool operator==(const HostDelegateHandlerEntry&) const = default;
};

// The class name under which the framework looks the application's provider up.
inline constexpr const char* kModuleProviderClassName = "quorin::NativeModuleProvider";

// Static-initialisation phases (GCC init_priority: lower runs first, and
// every prioritised object runs before the unprioritised ones).
inline constexpr int kClassRegistrationPriority = 1000;
inline constexpr int kApplicationLoadPriority = 1100;

class ModuleProviderBase {
 public:
  virtual ~ModuleProviderBase() = default;

  virtual std::vector<ModuleListEntry> moduleClasses() const { return {}; }
  virtual std::vector<AppEventSubscriberClass> appEventSubscribers() const { return {}; }
  virtual std::vector<HostDelegateHandlerEntry> hostDelegateHandlers() const { return {}; }
  virtual CodeSignEntitlements codeSignEntitlements() const { return CodeSignEntitlements::fromJSON("{}"); }

  // A new instance of the application's provider, or null when none is registered.
  static std::shared_ptr<ModuleProviderBase> registeredProvider();
};

}  // namespace appframework

#define APPFRAMEWORK_REGISTER_MODULE_PROVIDER(Class)                                     \
  [[gnu::init_priority(::appframework::kClassRegistrationPriority)]] const ::foundation:: \
      ClassRegistration<::appframework::ModuleProviderBase, Class>                         \
          moduleProviderRegistration
