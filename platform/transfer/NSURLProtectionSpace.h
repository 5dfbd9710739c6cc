#pragma once

// What a server's authentication challenge is about: the host it came from,
// the authentication method, and for a server-trust challenge the trust object
// built from the certificate chain the server presented.
// Immutable; the trust it points to belongs to the challenge being decided.

#include <string>
#include <string_view>

#include "security/SecTrust.h"

namespace transfer {

inline constexpr std::string_view NSURLAuthenticationMethodServerTrust = "NSURLAuthenticationMethodServerTrust";
inline constexpr std::string_view NSURLAuthenticationMethodHTTPBasic = "NSURLAuthenticationMethodHTTPBasic";

class NSURLProtectionSpace {
 public:
  NSURLProtectionSpace(std::string host, std::string authenticationMethod, security::SecTrustRef serverTrust)
      : host_(std::move(host)), authenticationMethod_(std::move(authenticationMethod)),
        serverTrust_(std::move(serverTrust)) {}

  const std::string& host() const { return host_; }
  const std::string& authenticationMethod() const { return authenticationMethod_; }
  // Null unless this is a server-trust challenge.
  const security::SecTrustRef& serverTrust() const { return serverTrust_; }

 private:
  std::string host_;
  std::string authenticationMethod_;
  security::SecTrustRef serverTrust_;
};

}  // namespace transfer
