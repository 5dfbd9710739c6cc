#include "signin/ServiceData.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <stdexcept>

#include "signin/SignInError.h"

namespace signin {

namespace {

using nlohmann::json;

[[noreturn]] void fail(const std::string& where, const std::string& what) {
  throw std::runtime_error("sign-in data: " + where + ": " + what);
}

void allowOnly(const json& object, const std::string& where, std::initializer_list<const char*> keys) {
  if (!object.is_object()) fail(where, "must be an object");
  for (const auto& item : object.items()) {
    bool known = false;
    for (const char* key : keys) known = known || item.key() == key;
    if (!known) fail(where, "unknown key \"" + item.key() + "\"");
  }
}

std::optional<std::string> optionalText(const json& object, const char* key, const std::string& where) {
  if (!object.contains(key)) return std::nullopt;
  const auto& value = object.at(key);
  if (!value.is_string()) fail(where + "." + key, "must be a string");
  return value.get<std::string>();
}

// Absent: not mentioned; null: the token is removed; a string: the new token.
std::optional<std::optional<std::string>> nullableText(const json& object, const char* key,
                                                       const std::string& where) {
  if (!object.contains(key)) return std::nullopt;
  const auto& value = object.at(key);
  if (value.is_null()) return std::optional<std::string>{};
  if (!value.is_string()) fail(where + "." + key, "must be a string or null");
  return std::optional<std::string>{value.get<std::string>()};
}

bool flag(const json& object, const char* key, bool fallback, const std::string& where) {
  if (!object.contains(key)) return fallback;
  const auto& value = object.at(key);
  if (!value.is_boolean()) fail(where + "." + key, "must be true or false");
  return value.get<bool>();
}

// One answer or a list of answers.
std::vector<json> answerList(const json& value) {
  if (value.is_array()) return std::vector<json>(value.begin(), value.end());
  return {value};
}

std::optional<foundation::NSError> error(const json& object, const char* key, const std::string& where) {
  if (!object.contains(key)) return std::nullopt;
  const auto& value = object.at(key);
  const auto here = where + "." + key;
  allowOnly(value, here, {"code", "description"});
  if (!value.contains("code") || !value.at("code").is_number_integer()) fail(here + ".code", "must be an integer");
  const int code = value.at("code").get<int>();
  return signInError(code, optionalText(value, "description", here));
}

SignInProfile profile(const json& value, const std::string& where) {
  allowOnly(value, where, {"email", "name", "givenName", "familyName", "imageURL"});
  return SignInProfile{optionalText(value, "email", where).value_or(""), optionalText(value, "name", where).value_or(""),
                       optionalText(value, "givenName", where), optionalText(value, "familyName", where),
                       optionalText(value, "imageURL", where)};
}

TokenAnswer tokenAnswer(const json& value, const std::string& where) {
  allowOnly(value, where, {"accessToken", "idToken", "error", "withoutUser"});
  return TokenAnswer{nullableText(value, "accessToken", where), nullableText(value, "idToken", where),
                     error(value, "error", where), flag(value, "withoutUser", false, where)};
}

UserData user(const json& value, const std::string& where) {
  allowOnly(value, where,
            {"userID", "profile", "grantedScopes", "idToken", "accessToken", "tokenAuthorizer", "accessTokenExpired",
             "tokenRefresh"});
  UserData data;
  data.userID = optionalText(value, "userID", where);
  if (value.contains("profile")) data.profile = profile(value.at("profile"), where + ".profile");
  if (value.contains("grantedScopes")) {
    const auto& scopes = value.at("grantedScopes");
    if (!scopes.is_array()) fail(where + ".grantedScopes", "must be a list of strings");
    data.grantedScopes.emplace();
    for (const auto& scope : scopes) {
      if (!scope.is_string()) fail(where + ".grantedScopes", "must be a list of strings");
      data.grantedScopes->push_back(scope.get<std::string>());
    }
  }
  data.idToken = optionalText(value, "idToken", where);
  data.accessToken = optionalText(value, "accessToken", where).value_or("");
  data.tokenAuthorizer = flag(value, "tokenAuthorizer", true, where);
  data.accessTokenExpired = flag(value, "accessTokenExpired", false, where);
  if (value.contains("tokenRefresh")) {
    for (const auto& answer : answerList(value.at("tokenRefresh"))) {
      data.tokenRefresh.push_back(tokenAnswer(answer, where + ".tokenRefresh"));
    }
  }
  return data;
}

std::vector<SignInAnswer> signInAnswers(const json& object, const char* key) {
  std::vector<SignInAnswer> answers;
  if (!object.contains(key)) return answers;
  for (const auto& value : answerList(object.at(key))) {
    const std::string where = key;
    allowOnly(value, where, {"user", "serverAuthCode", "error"});
    SignInAnswer answer;
    if (value.contains("user")) answer.user = user(value.at("user"), where + ".user");
    answer.serverAuthCode = optionalText(value, "serverAuthCode", where);
    answer.error = error(value, "error", where);
    answers.push_back(std::move(answer));
  }
  return answers;
}

}  // namespace

ServiceData parseServiceData(const std::string& jsonText) {
  const json root = json::parse(jsonText, nullptr, false);
  if (root.is_discarded()) throw std::runtime_error("sign-in data: not valid JSON");
  allowOnly(root, "the file", {"storedSignIn", "restoreError", "interactiveSignIn", "addScopes", "disconnectError"});
  ServiceData data;
  if (root.contains("storedSignIn")) data.storedSignIn = user(root.at("storedSignIn"), "storedSignIn");
  data.restoreError = error(root, "restoreError", "the file");
  data.interactiveSignIn = signInAnswers(root, "interactiveSignIn");
  data.addScopes = signInAnswers(root, "addScopes");
  data.disconnectError = error(root, "disconnectError", "the file");
  return data;
}

}  // namespace signin
