#pragma once

// A server's authentication challenge, raised to the session's delegate.
// Immutable.

#include "transfer/NSURLProtectionSpace.h"

namespace transfer {

class NSURLAuthenticationChallenge {
 public:
  explicit NSURLAuthenticationChallenge(NSURLProtectionSpace protectionSpace)
      : protectionSpace_(std::move(protectionSpace)) {}

  const NSURLProtectionSpace& protectionSpace() const { return protectionSpace_; }

 private:
  NSURLProtectionSpace protectionSpace_;
};

}  // namespace transfer
