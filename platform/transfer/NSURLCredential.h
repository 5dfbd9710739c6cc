#pragma once

// The answer to a challenge that accepts a server: a credential naming the
// trust object that was accepted.
// Immutable; share freely.

#include <memory>

#include "security/SecTrust.h"

namespace transfer {

class NSURLCredential {
 public:
  explicit NSURLCredential(security::SecTrustRef trust) : trust_(std::move(trust)) {}

  static std::shared_ptr<const NSURLCredential> credentialForTrust(security::SecTrustRef trust) {
    return std::make_shared<const NSURLCredential>(std::move(trust));
  }

  const security::SecTrustRef& trust() const { return trust_; }

 private:
  security::SecTrustRef trust_;
};

using NSURLCredentialRef = std::shared_ptr<const NSURLCredential>;

}  // namespace transfer
