#pragma once

// File-system failures as platform errors: the domain "NSPOSIXErrorDomain",
// the errno value as the code, and a description naming what failed, the
// path and the system's text for the error.
// Threads: any.

#include <string>

#include "foundation/NSError.h"

namespace foundation {

inline constexpr const char* NSPOSIXErrorDomain = "NSPOSIXErrorDomain";

NSError posixError(int code, const std::string& action, const std::string& path);

}  // namespace foundation
