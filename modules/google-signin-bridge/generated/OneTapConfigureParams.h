#pragma once

// The argument of `configure`, read from a JavaScript object key by key in
// declaration order (the first key that does not convert ends the read with
// its failure; keys after it, and keys not listed here, are never read).

#include <optional>
#include <string>

#include "bridge/Convert.h"
#include "google-signin-bridge/generated/NullableFields.h"

namespace quorin::googlesignin {

struct OneTapConfigureParams {
  OneTapConfigureParams(std::string webClientId_, OptionalNullable<std::string> iosClientId_,
                        std::optional<bool> offlineAccess_, OptionalNullable<std::string> hostedDomain_,
                        OptionalNullable<std::string> nonce_, OptionalNullable<TextList> scopes_,
                        std::optional<bool> autoSelectOnSignIn_)
      : webClientId(std::move(webClientId_)),
        iosClientId(std::move(iosClientId_)),
        offlineAccess(offlineAccess_),
        hostedDomain(std::move(hostedDomain_)),
        nonce(std::move(nonce_)),
        scopes(std::move(scopes_)),
        autoSelectOnSignIn(autoSelectOnSignIn_) {}

  std::string webClientId;
  OptionalNullable<std::string> iosClientId;
  std::optional<bool> offlineAccess;
  OptionalNullable<std::string> hostedDomain;
  OptionalNullable<std::string> nonce;
  OptionalNullable<TextList> scopes;
  std::optional<bool> autoSelectOnSignIn;
};

}  // namespace quorin::googlesignin

template <>
struct bridge::Convert<quorin::googlesignin::OneTapConfigureParams> {
  static quorin::googlesignin::OneTapConfigureParams fromJS(JSContextRef ctx, JSValueRef value);
};
