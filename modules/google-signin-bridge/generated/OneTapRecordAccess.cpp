/*
 * Moves the sign-in records between two forms. On the interface side a nullable field is a
 * std::variant of NullMarker and a value; on the module object's side it is a NullMarkerUnion. The
 * make functions build interface records from the object's values and copy texts as given. The
 * field accessors hand fields to the object and pass each text through objectSideText. Booleans
 * and the response type pass through unchanged.
 */
#include "google-signin-bridge/generated/OneTapRecordAccess.h"

#include "js/UTF8.h"

namespace quorin::googlesignin {

namespace {

// Object side to interface side: absent stays absent, `first` becomes the
// NullMarker, `second` the value.
template <class T>
OptionalNullable<T> toInterface(const std::optional<NullMarkerUnion<T>>& value) {
  if (!value) return std::nullopt;
  // visit picks the branch by the case the union holds, and both lambdas return Nullable<T>, so
  // the two branches share one type.
  return value->visit([](NullMarker marker) -> Nullable<T> { return marker; },
                      [](const T& second) -> Nullable<T> { return second; });
}

// Interface side to object side; `repair` converts the value.
template <class T, class Repair>
std::optional<NullMarkerUnion<T>> toObject(const OptionalNullable<T>& value, Repair repair) {
  if (!value) return std::nullopt;
  // The value case is tried first and is the only case passed through repair. For example, the
  // text "x" becomes a union holding the repaired "x", while null becomes a first-case union with
  // nothing repaired.
  if (const auto* second = std::get_if<T>(&*value)) return NullMarkerUnion<T>(repair(*second));
  if (std::holds_alternative<NullMarker>(*value)) return NullMarkerUnion<T>(NullMarker());
  // Reached only when the variant holds neither alternative, which for a two-case variant means it
  // was left valueless by a failed assignment; index() then reports std::variant_npos.
  throw std::logic_error("Variant can never have index " + std::to_string(value->index()) + "!");
}

std::optional<Variant_NullMarker_String> textToObject(const OptionalNullable<std::string>& value) {
  return toObject(value, objectSideText);
}

}  // namespace

std::string objectSideText(const std::string& bytes) {
  // Ill-formed byte sequences come out as U+FFFD and zero bytes are kept, so the result's length
  // can differ from the input's.
  return js::wellFormedUTF8(bytes);
}

std::vector<std::string> objectSideTexts(const std::vector<std::string>& bytes) {
  std::vector<std::string> texts;
  // The result keeps the input's order and size; an empty list gives an empty list.
  texts.reserve(bytes.size());
  for (const auto& item : bytes) texts.push_back(objectSideText(item));
  return texts;
}

OneTapConfigureParams makeOneTapConfigureParams(std::string webClientId,
                                                std::optional<Variant_NullMarker_String> iosClientId,
                                                std::optional<bool> offlineAccess,
                                                std::optional<Variant_NullMarker_String> hostedDomain,
                                                std::optional<Variant_NullMarker_String> nonce,
                                                std::optional<Variant_NullMarker__String_> scopes,
                                                std::optional<bool> autoSelectOnSignIn) {
  // The object's texts go into the record without repair; only the unions change form.
  return OneTapConfigureParams(std::move(webClientId), toInterface(iosClientId), offlineAccess,
                               toInterface(hostedDomain), toInterface(nonce), toInterface(scopes), autoSelectOnSignIn);
}

OneTapUser makeOneTapUser(std::string id, std::optional<Variant_NullMarker_String> email,
                          std::optional<Variant_NullMarker_String> name,
                          std::optional<Variant_NullMarker_String> givenName,
                          std::optional<Variant_NullMarker_String> familyName,
                          std::optional<Variant_NullMarker_String> photo) {
  return OneTapUser(std::move(id), toInterface(email), toInterface(name), toInterface(givenName),
                    toInterface(familyName), toInterface(photo));
}

OneTapSuccessData makeOneTapSuccessData(OneTapUser user, std::vector<std::string> scopes, std::string idToken,
                                        std::optional<Variant_NullMarker_String> serverAuthCode) {
  return OneTapSuccessData(std::move(user), std::move(scopes), std::move(idToken), toInterface(serverAuthCode));
}

OneTapResponse makeOneTapResponse(OneTapResponseType type, std::optional<Variant_NullMarker_OneTapSuccessData> data) {
  // The success data is copied into the record as it is; only its null-or-value wrapper changes
  // form.
  return OneTapResponse(type, toInterface(data));
}

OneTapAuthorizationResult makeOneTapAuthorizationResult(std::optional<Variant_NullMarker_String> accessToken,
                                                        std::optional<Variant_NullMarker_String> serverAuthCode) {
  return OneTapAuthorizationResult(toInterface(accessToken), toInterface(serverAuthCode));
}

// A required text is repaired directly, with no absent or null case to map.
std::string webClientIdOf(const OneTapConfigureParams& params) { return objectSideText(params.webClientId); }
std::optional<Variant_NullMarker_String> iosClientIdOf(const OneTapConfigureParams& params) {
  return textToObject(params.iosClientId);
}
std::optional<bool> offlineAccessOf(const OneTapConfigureParams& params) { return params.offlineAccess; }
std::optional<Variant_NullMarker_String> hostedDomainOf(const OneTapConfigureParams& params) {
  return textToObject(params.hostedDomain);
}
std::optional<Variant_NullMarker_String> nonceOf(const OneTapConfigureParams& params) {
  return textToObject(params.nonce);
}
std::optional<Variant_NullMarker__String_> scopesOf(const OneTapConfigureParams& params) {
  // In the list case every item is repaired through objectSideTexts, while absent and null pass
  // through unchanged.
  return toObject(params.scopes, objectSideTexts);
}
std::optional<bool> autoSelectOnSignInOf(const OneTapConfigureParams& params) { return params.autoSelectOnSignIn; }

std::string idOf(const OneTapUser& user) { return objectSideText(user.id); }
std::optional<Variant_NullMarker_String> emailOf(const OneTapUser& user) { return textToObject(user.email); }
std::optional<Variant_NullMarker_String> nameOf(const OneTapUser& user) { return textToObject(user.name); }
std::optional<Variant_NullMarker_String> givenNameOf(const OneTapUser& user) { return textToObject(user.givenName); }
std::optional<Variant_NullMarker_String> familyNameOf(const OneTapUser& user) {
  return textToObject(user.familyName);
}
std::optional<Variant_NullMarker_String> photoOf(const OneTapUser& user) { return textToObject(user.photo); }

// The user is copied whole without repair; its texts are repaired only when they are read through
// idOf, emailOf and the other user accessors.
OneTapUser userOf(const OneTapSuccessData& data) { return data.user; }
std::vector<std::string> scopesOf(const OneTapSuccessData& data) { return objectSideTexts(data.scopes); }
std::string idTokenOf(const OneTapSuccessData& data) { return objectSideText(data.idToken); }
std::optional<Variant_NullMarker_String> serverAuthCodeOf(const OneTapSuccessData& data) {
  return textToObject(data.serverAuthCode);
}

OneTapResponseType typeOf(const OneTapResponse& response) { return response.type; }
std::optional<Variant_NullMarker_OneTapSuccessData> dataOf(const OneTapResponse& response) {
  // The identity lambda copies the success data without repair, so its texts are repaired only
  // through its own accessors.
  return toObject(response.data, [](const OneTapSuccessData& data) { return data; });
}

std::optional<Variant_NullMarker_String> accessTokenOf(const OneTapAuthorizationResult& result) {
  return textToObject(result.accessToken);
}
std::optional<Variant_NullMarker_String> serverAuthCodeOf(const OneTapAuthorizationResult& result) {
  return textToObject(result.serverAuthCode);
}

Nullable<OneTapSuccessData> interfaceSide(const Variant_NullMarker_OneTapSuccessData& value) {
  // The argument is wrapped in a present optional, so toInterface never returns empty here and the
  // dereference always finds a value.
  return *toInterface(std::optional(value));
}

}  // namespace quorin::googlesignin
