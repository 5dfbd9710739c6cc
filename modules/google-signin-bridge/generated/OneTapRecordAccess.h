#pragma once

// How the module object builds the output records and reads the records'
// fields, in its own value types: well-formed texts and the unions of
// NullMarkerUnion.h.
//
// Contract:
// - A builder takes one value per field in declaration order and constructs
//   the record; an absent optional union gives an absent field, `first` the
//   NullMarker, `second` the value. Texts and lists are copied as they are.
// - An accessor gives one field back in the object's types, the reverse of
//   the builder. Texts coming from the interface side are repaired on the
//   way: every ill-formed UTF-8 sequence becomes U+FFFD, never an error;
//   embedded zero bytes are kept.
// Threads: any; plain values.

#include <optional>
#include <string>
#include <vector>

#include "google-signin-bridge/generated/NullMarkerUnion.h"
#include "google-signin-bridge/generated/OneTapAuthorizationResult.h"
#include "google-signin-bridge/generated/OneTapConfigureParams.h"
#include "google-signin-bridge/generated/OneTapResponse.h"
#include "google-signin-bridge/generated/OneTapSuccessData.h"
#include "google-signin-bridge/generated/OneTapUser.h"

namespace quorin::googlesignin {

// Text and lists of text crossing to the module object.
std::string objectSideText(const std::string& bytes);
std::vector<std::string> objectSideTexts(const std::vector<std::string>& bytes);

OneTapConfigureParams makeOneTapConfigureParams(std::string webClientId,
                                                std::optional<Variant_NullMarker_String> iosClientId,
                                                std::optional<bool> offlineAccess,
                                                std::optional<Variant_NullMarker_String> hostedDomain,
                                                std::optional<Variant_NullMarker_String> nonce,
                                                std::optional<Variant_NullMarker__String_> scopes,
                                                std::optional<bool> autoSelectOnSignIn);
OneTapUser makeOneTapUser(std::string id, std::optional<Variant_NullMarker_String> email,
                          std::optional<Variant_NullMarker_String> name,
                          std::optional<Variant_NullMarker_String> givenName,
                          std::optional<Variant_NullMarker_String> familyName,
                          std::optional<Variant_NullMarker_String> photo);
OneTapSuccessData makeOneTapSuccessData(OneTapUser user, std::vector<std::string> scopes, std::string idToken,
                                        std::optional<Variant_NullMarker_String> serverAuthCode);
OneTapResponse makeOneTapResponse(OneTapResponseType type, std::optional<Variant_NullMarker_OneTapSuccessData> data);
OneTapAuthorizationResult makeOneTapAuthorizationResult(std::optional<Variant_NullMarker_String> accessToken,
                                                        std::optional<Variant_NullMarker_String> serverAuthCode);

std::string webClientIdOf(const OneTapConfigureParams& params);
std::optional<Variant_NullMarker_String> iosClientIdOf(const OneTapConfigureParams& params);
std::optional<bool> offlineAccessOf(const OneTapConfigureParams& params);
std::optional<Variant_NullMarker_String> hostedDomainOf(const OneTapConfigureParams& params);
std::optional<Variant_NullMarker_String> nonceOf(const OneTapConfigureParams& params);
std::optional<Variant_NullMarker__String_> scopesOf(const OneTapConfigureParams& params);
std::optional<bool> autoSelectOnSignInOf(const OneTapConfigureParams& params);

std::string idOf(const OneTapUser& user);
std::optional<Variant_NullMarker_String> emailOf(const OneTapUser& user);
std::optional<Variant_NullMarker_String> nameOf(const OneTapUser& user);
std::optional<Variant_NullMarker_String> givenNameOf(const OneTapUser& user);
std::optional<Variant_NullMarker_String> familyNameOf(const OneTapUser& user);
std::optional<Variant_NullMarker_String> photoOf(const OneTapUser& user);

OneTapUser userOf(const OneTapSuccessData& data);
std::vector<std::string> scopesOf(const OneTapSuccessData& data);
std::string idTokenOf(const OneTapSuccessData& data);
std::optional<Variant_NullMarker_String> serverAuthCodeOf(const OneTapSuccessData& data);

OneTapResponseType typeOf(const OneTapResponse& response);
std::optional<Variant_NullMarker_OneTapSuccessData> dataOf(const OneTapResponse& response);

std::optional<Variant_NullMarker_String> accessTokenOf(const OneTapAuthorizationResult& result);
std::optional<Variant_NullMarker_String> serverAuthCodeOf(const OneTapAuthorizationResult& result);

// The object's answer of `getCurrentUser` as the interface side's nullable
// record.
Nullable<OneTapSuccessData> interfaceSide(const Variant_NullMarker_OneTapSuccessData& value);

}  // namespace quorin::googlesignin
