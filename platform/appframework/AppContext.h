#pragma once

// The app context that the module registry hands to every module it creates:
// what the application tells its modules about itself.
// Threads: immutable once made; shared by the registry's modules.

#include "appframework/CodeSignEntitlements.h"

namespace appframework {

struct AppContext {
  CodeSignEntitlements codeSignEntitlements;
};

}  // namespace appframework
