#pragma once

// Resource values of file URLs, as the platform's getResourceValue:forKey:
// with `NSURLIsRegularFileKey` and `NSURLFileSizeKey`.
//
// Contract: each answers the value, or empty when the URL is not a local
// file URL or the key does not apply (the size of a folder); a file system
// that cannot answer (a missing file, a folder that cannot be searched)
// throws an `NSError` of the POSIX domain. The item at the URL is looked at
// itself: a symbolic link is not a regular file.
// Threads: any.

#include <cstdint>
#include <optional>

#include "foundation/URL.h"

namespace foundation {

std::optional<bool> isRegularFileResourceValue(const URL& url);
std::optional<std::int64_t> fileSizeResourceValue(const URL& url);

}  // namespace foundation
