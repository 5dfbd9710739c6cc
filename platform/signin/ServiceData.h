#pragma once

// What the account service answers, read from the JSON data file that stands
// in for the service on this machine (format: README, "Sign-in data file").
//
// Contract: `parseServiceData` reads the whole text or throws
// std::runtime_error naming the first wrong key; unknown keys are errors, so
// a misspelt key never goes unnoticed. Messages name keys and kinds, never
// the values (the file holds tokens); a key from the file is echoed escaped
// and cut short (foundation/EscapedText.h). Objects and arrays nested more
// than 32 deep are refused, naming the keys that lead to them, before
// anything is built from the text.
// Threads: any (plain values). `AnswerSequence` is not locked: its owner
// guards it.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "foundation/NSError.h"
#include "signin/SignInProfile.h"

namespace signin {

// Answers given in order, the last one again for every later request; an
// empty sequence has no answer.
template <typename Answer>
class AnswerSequence {
 public:
  AnswerSequence() = default;
  explicit AnswerSequence(std::vector<Answer> answers) : answers_(std::move(answers)) {}

  std::optional<Answer> take() {
    if (answers_.empty()) return std::nullopt;
    const auto index = next_ < answers_.size() ? next_++ : answers_.size() - 1;
    return answers_[index];
  }

 private:
  std::vector<Answer> answers_;
  std::size_t next_ = 0;
};

// The answer to a token refresh. A present key with null removes that token.
struct TokenAnswer {
  std::optional<std::optional<std::string>> accessToken;
  std::optional<std::optional<std::string>> idToken;
  std::optional<foundation::NSError> error;
  bool withoutUser = false;  // the refresh answers with neither a user nor an error
};

struct UserData {
  std::optional<std::string> userID;
  std::optional<SignInProfile> profile;
  std::optional<std::vector<std::string>> grantedScopes;
  std::optional<std::string> idToken;
  std::string accessToken;
  bool tokenAuthorizer = true;       // false: the user's authorizer is of another kind
  bool accessTokenExpired = false;   // the first fresh-token request refreshes
  std::vector<TokenAnswer> tokenRefresh;
};

// The answer to an interactive sign-in or a request for more scopes.
struct SignInAnswer {
  std::optional<UserData> user;
  std::optional<std::string> serverAuthCode;
  std::optional<foundation::NSError> error;
};

struct ServiceData {
  std::optional<UserData> storedSignIn;
  std::optional<foundation::NSError> restoreError;
  std::vector<SignInAnswer> interactiveSignIn;
  std::vector<SignInAnswer> addScopes;
  std::optional<foundation::NSError> disconnectError;
};

ServiceData parseServiceData(const std::string& jsonText);

}  // namespace signin
