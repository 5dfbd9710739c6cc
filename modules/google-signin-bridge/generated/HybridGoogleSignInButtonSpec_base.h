#pragma once

// The base of the button object: its weak link to the wrapper that forwards
// to it.
//
// Contract: `getWrapper` answers the live wrapper if there is one, otherwise
// a new wrapper that holds this object strongly and is remembered weakly, so
// one object has at most one live wrapper. The object must be held by a
// std::shared_ptr and implement HybridGoogleSignInButtonSpec_protocol.
// Threads: the thread that owns the object.

#include <memory>

namespace quorin::googlesignin {

class HybridGoogleSignInButtonSpecWrapper;

class HybridGoogleSignInButtonSpec_base : public std::enable_shared_from_this<HybridGoogleSignInButtonSpec_base> {
 public:
  virtual ~HybridGoogleSignInButtonSpec_base() = default;

  std::shared_ptr<HybridGoogleSignInButtonSpecWrapper> getWrapper();

 private:
  std::weak_ptr<HybridGoogleSignInButtonSpecWrapper> weakWrapper;
};

}  // namespace quorin::googlesignin
