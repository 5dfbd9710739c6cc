#pragma once

// The sign-in library's shared client: one per process. It keeps the
// configuration, the signed-in user and the sign-in stored on the device,
// and talks to the account service.
//
// There is no account service on this machine: what the service answers
// comes from a JSON data file (`loadServiceData`; `quorin-host
// --signin-data FILE`; format in the README). Without one the device holds
// no stored sign-in and the person cancels every interactive sign-in.
//
// Contract:
// - Every completion is called exactly once, on the service thread (never on
//   the caller's thread), with a value, an error, or (when the service's
//   answer says so) both or neither.
// - `restorePreviousSignIn` answers the stored sign-in, which becomes the
//   current user; without one, error -4. An interactive sign-in records its
//   request, takes the service's next answer (none listed: the person
//   cancels, -5), adds the requested scopes to the user's granted ones, and
//   on success makes the user current and stored. `addScopes` takes the next
//   listed answer; with none listed it grants the scopes, or answers -8 when
//   all of them are granted already. `signOut` forgets the current and the
//   stored sign-in at once; `disconnect` does so once the service agreed
//   (a listed disconnect error changes nothing).
// - No token or auth code is ever written to a log.
// Threads: any; the client guards its state.

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/NSError.h"
#include "signin/ServiceData.h"
#include "signin/SignInConfiguration.h"
#include "signin/SignInResult.h"
#include "signin/SignedInUser.h"

namespace ui {
class UIViewController;
}

namespace signin {

// What an interactive sign-in or a request for more scopes was asked, in
// the order the requests arrived.
struct SignInRequest {
  enum class Kind { interactiveSignIn, addScopes };
  Kind kind;
  std::weak_ptr<ui::UIViewController> presenter;
  std::optional<std::string> hint;
  std::optional<std::vector<std::string>> scopes;
  std::optional<std::string> nonce;
};

class SignInClient {
 public:
  using UserCompletion = SignedInUser::UserCompletion;
  using ResultCompletion = SignedInUser::ResultCompletion;

  static SignInClient& sharedInstance();

  // Starts over with the service's answers from `file`: no configuration,
  // no current user, the file's stored sign-in. Throws std::runtime_error
  // naming the fault when the file cannot be read or is not valid data.
  void loadServiceData(const std::filesystem::path& file);

  std::optional<SignInConfiguration> configuration() const;
  void setConfiguration(std::optional<SignInConfiguration> configuration);

  std::shared_ptr<SignedInUser> currentUser() const;

  void restorePreviousSignIn(UserCompletion completion);
  void signIn(const std::shared_ptr<ui::UIViewController>& presenter, const std::optional<std::string>& hint,
              const std::optional<std::vector<std::string>>& additionalScopes, const std::optional<std::string>& nonce,
              ResultCompletion completion);
  void signOut();
  void disconnect(std::function<void(std::optional<foundation::NSError>)> completion);

  // The requests made since the data was loaded, oldest first.
  std::vector<SignInRequest> requests() const;

  // `SignedInUser::addScopes` for `user`.
  void addScopes(const std::shared_ptr<SignedInUser>& user, const std::vector<std::string>& scopes,
                 const std::shared_ptr<ui::UIViewController>& presenter, ResultCompletion completion);

  SignInClient(const SignInClient&) = delete;
  SignInClient& operator=(const SignInClient&) = delete;

 private:
  SignInClient() = default;

  mutable std::mutex mutex_;
  std::optional<SignInConfiguration> configuration_;
  std::shared_ptr<SignedInUser> currentUser_;
  std::shared_ptr<SignedInUser> storedSignIn_;
  std::optional<foundation::NSError> restoreError_;
  AnswerSequence<SignInAnswer> interactiveAnswers_;
  AnswerSequence<SignInAnswer> addScopesAnswers_;
  std::optional<foundation::NSError> disconnectError_;
  std::vector<SignInRequest> requests_;
};

}  // namespace signin
