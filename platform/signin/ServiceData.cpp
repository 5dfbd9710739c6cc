#include "signin/ServiceData.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/EscapedText.h"
#include "signin/SignInError.h"

namespace signin {

namespace {

using nlohmann::json;

// No answer of the file nests deeper than 7 levels; the reading below copies
// values recursively, so a deeper file is refused before it is built.
constexpr std::size_t kMaxNesting = 32;

[[noreturn]] void fail(const std::string& where, const std::string& what) {
  throw std::runtime_error("sign-in data: " + where + ": " + what);
}

// A first reading of the text that builds nothing and stops at the first
// object or array nested deeper than kMaxNesting, remembering the keys that
// lead to it. The parser keeps its own nesting on the heap, so neither
// reading recurses.
class NestingCheck final : public nlohmann::json_sax<json> {
 public:
  bool tooDeep() const { return tooDeep_; }
  // The keys of the objects around the value that is too deep.
  std::string where() const {
    std::string path;
    for (const auto& [depth, key] : keys_) path += (path.empty() ? "" : ".") + key;
    return path.empty() ? "the file" : foundation::echoedText(path);
  }

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return enter(); }
  // A key ends the value of the object's key before it.
  bool key(string_t& key) override {
    while (!keys_.empty() && keys_.back().first >= depth_) keys_.pop_back();
    keys_.emplace_back(depth_, key);
    return true;
  }
  bool end_object() override { return leave(); }
  bool start_array(std::size_t) override { return enter(); }
  bool end_array() override { return leave(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  bool enter() {
    tooDeep_ = ++depth_ > kMaxNesting;
    return !tooDeep_;
  }
  // The keys met inside the container that ends are done with.
  bool leave() {
    --depth_;
    while (!keys_.empty() && keys_.back().first > depth_) keys_.pop_back();
    return true;
  }

  std::size_t depth_ = 0;
  bool tooDeep_ = false;
  std::vector<std::pair<std::size_t, std::string>> keys_;  // (depth of the object, key)
};

void allowOnly(const json& object, const std::string& where, std::initializer_list<const char*> keys) {
  if (!object.is_object()) fail(where, "must be an object");
  for (const auto& item : object.items()) {
    bool known = false;
    for (const char* key : keys) known = known || item.key() == key;
    if (!known) fail(where, "unknown key \"" + foundation::echoedText(item.key()) + "\"");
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

// Error codes stay within the range of `int`, as the library's own do: a
// number beyond it is a mistake in the file, never a code to be cut down to
// another one (4294967291 is not -5).
bool isIntCode(const json& number) {
  if (number.is_number_unsigned()) return number.get<std::uint64_t>() <= std::numeric_limits<int>::max();
  return number.is_number_integer() && number.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
         number.get<std::int64_t>() <= std::numeric_limits<int>::max();
}

std::optional<foundation::NSError> error(const json& object, const char* key, const std::string& where) {
  if (!object.contains(key)) return std::nullopt;
  const auto& value = object.at(key);
  const auto here = where + "." + key;
  allowOnly(value, here, {"code", "description"});
  if (!value.contains("code") || !isIntCode(value.at("code"))) {
    fail(here + ".code", "must be an integer from " + std::to_string(std::numeric_limits<int>::min()) + " to " +
                             std::to_string(std::numeric_limits<int>::max()));
  }
  return signInError(value.at("code").get<long>(), optionalText(value, "description", here));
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
  // The parser takes a zero byte for the end of its input, so whatever
  // follows one would go unread. JSON text never holds a raw zero byte: the
  // value must end before it, and from it on is text after the value.
  const auto end = jsonText.find('\0');
  const std::string_view text = std::string_view(jsonText).substr(0, end);
  NestingCheck nesting;
  if (!json::sax_parse(text, &nesting)) {
    if (nesting.tooDeep()) fail(nesting.where(), "nested deeper than " + std::to_string(kMaxNesting) + " levels");
    throw std::runtime_error("sign-in data: not valid JSON");
  }
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded()) throw std::runtime_error("sign-in data: not valid JSON");
  if (end != std::string::npos) fail("the file", "text after the JSON value");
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
