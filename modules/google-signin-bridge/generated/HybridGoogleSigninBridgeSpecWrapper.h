#pragma once

// The wrapper between the sign-in interface and the module object: it owns
// the object and forwards each method to it.
//
// Contract, for each forwarding operation (on the calling thread):
// - Arguments cross into the object's types: texts repaired to well-formed
//   UTF-8 (ill-formed sequences become U+FFFD, zero bytes kept), lists in
//   order, records whole.
// - A failure the object throws while called comes back as a failing
//   CallResult holding a std::runtime_error with the failure's printed form
//   (bridge::toStandardFailure); no promise is made then.
// - An ObjectPromise answer becomes a new shared promise that the object's
//   promise settles through two listeners, each holding the shared promise:
//   the value copied whole, or the failure as a standard failure. An object
//   promise already settled settles the shared one before the call returns.
// - `getInterfaceObject` answers the live interface object, or makes one
//   (holding this wrapper) and remembers it weakly.
// - `equals` is identity of the wrapped object; `externalMemorySize` is its
//   block size plus its own extra figure; `dispose` and `toString` are the
//   object's.
// Threads: the calling thread (the JavaScript thread); the weak link to the
// interface object is used on the thread that builds the chain.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/SharedPromise.h"
#include "google-signin-bridge/generated/CallResult.h"
#include "google-signin-bridge/generated/HybridGoogleSigninBridgeSpec.h"
#include "google-signin-bridge/generated/HybridGoogleSigninBridgeSpec_protocol.h"

namespace quorin::googlesignin {

class HybridGoogleSigninBridgeSpecWrapper : public std::enable_shared_from_this<HybridGoogleSigninBridgeSpecWrapper> {
 public:
  explicit HybridGoogleSigninBridgeSpecWrapper(std::shared_ptr<HybridGoogleSigninBridgeSpec_protocol> implementation)
      : __implementation(std::move(implementation)) {}
  virtual ~HybridGoogleSigninBridgeSpecWrapper() = default;

  virtual std::shared_ptr<HybridGoogleSigninBridgeSpec> getInterfaceObject();
  virtual size_t externalMemorySize() const;
  virtual bool equals(const std::shared_ptr<HybridGoogleSigninBridgeSpecWrapper>& other) const;
  virtual void dispose();
  virtual std::string toString() const;

  CallResult<void> configure(const OneTapConfigureParams& params);
  CallResult<SharedPromisePtr<void>> checkPlayServices(std::optional<bool> showErrorDialog);
  CallResult<SharedPromisePtr<OneTapResponse>> signIn();
  CallResult<SharedPromisePtr<OneTapResponse>> createAccount();
  CallResult<SharedPromisePtr<OneTapResponse>> presentExplicitSignIn();
  CallResult<SharedPromisePtr<OneTapAuthorizationResult>> requestScopes(const std::vector<std::string>& requestedScopes);
  CallResult<Nullable<OneTapSuccessData>> getCurrentUser();
  CallResult<SharedPromisePtr<GetTokensResponse>> getTokens();
  CallResult<SharedPromisePtr<void>> clearCachedAccessToken(const std::string& cachedToken);
  CallResult<SharedPromisePtr<void>> signOut();
  CallResult<SharedPromisePtr<void>> revokeAccess(const std::string& emailOrUniqueId);

 private:
  std::shared_ptr<HybridGoogleSigninBridgeSpec_protocol> __implementation;
  std::weak_ptr<HybridGoogleSigninBridgeSpec> __interfacePart;
};

}  // namespace quorin::googlesignin
