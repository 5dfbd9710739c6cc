#pragma once

// The application-delegate loader: at load time, before the process entry
// runs, it registers the application provider's event subscribers with the
// `AppEventDispatcher` and then its host-delegate handlers, each a new
// instance, in list order. Linking the quorin_appframework_loader library
// whole into an executable makes it run there (see AppDelegateLoading.cpp);
// without a registered provider it registers nothing.
// Threads: static initialisation (or the caller's thread for `load`).

#include "appframework/ModuleProviderBase.h"

namespace appframework {

class AppDelegateLoader {
 public:
  static void load(const ModuleProviderBase& provider);
};

}  // namespace appframework
