#pragma once

// The client's configuration: the application's OAuth client id, the server
// (web) client id whose audience the ID token and auth code are minted for,
// an optional hosted domain that limits the accounts offered, and an optional
// OpenID realm.
// Threads: any (plain value).

#include <optional>
#include <string>

namespace signin {

struct SignInConfiguration {
  std::string clientID;
  std::optional<std::string> serverClientID;
  std::optional<std::string> hostedDomain;
  std::optional<std::string> openIDRealm;
};

}  // namespace signin
