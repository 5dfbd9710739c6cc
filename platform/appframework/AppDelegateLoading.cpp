// Runs the application-delegate loader at load time, after every class
// registration phase object and before anything unprioritised.

#include "appframework/AppDelegateLoader.h"

namespace appframework {

namespace {

struct LoadAtStart {
  LoadAtStart() {
    if (const auto provider = ModuleProviderBase::registeredProvider()) AppDelegateLoader::load(*provider);
  }
};

[[gnu::init_priority(kApplicationLoadPriority)]] const LoadAtStart loadAtStart;

}  // namespace

}  // namespace appframework
