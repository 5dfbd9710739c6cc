#pragma once

// The text stored under `key` in the application package's property list
// "GoogleService-Info.plist", or nothing: no such resource, a file that is
// not a property list with a dictionary at its root, a missing key, or a
// value that is not text. The file is read anew on every call.
// Threads: any.

#include <optional>
#include <string>

namespace quorin::googlesignin {

std::optional<std::string> readGoogleServiceInfoValue(const std::string& key);

}  // namespace quorin::googlesignin
