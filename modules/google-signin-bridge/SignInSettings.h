#pragma once

// What a `configure` call leaves for the bodies that run after it: whether
// scope requests go through a full sign-in for a server auth code, the nonce
// for interactive sign-ins, and the extra scopes they request.
// Threads: any (plain value). Each body takes its own copy when it starts,
// so a `configure` during a running body never changes what that body sees.

#include <optional>
#include <string>
#include <vector>

namespace quorin::googlesignin {

struct SignInSettings {
  bool offlineAccess = false;
  std::optional<std::string> configuredNonce;
  std::vector<std::string> configuredScopes;
};

}  // namespace quorin::googlesignin
