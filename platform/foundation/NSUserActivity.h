#pragma once

// A continued user activity: its type and the web page it refers to, if any.
// A plain value; copy freely between threads.

#include <optional>
#include <string>

#include "foundation/URL.h"

namespace foundation {

struct NSUserActivity {
  std::string activityType;
  std::optional<URL> webpageURL;
};

}  // namespace foundation
