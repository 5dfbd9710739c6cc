/*
 * Stands in for the account service, using answers loaded from a file; all state sits under one
 * mutex. signIn and addScopes record the request and take their answer under the lock on the
 * caller's thread, while restorePreviousSignIn and disconnect read their state once they run on
 * the service thread. Each request then finishes on the service thread, where the completion is
 * called with no lock held. Sign-in and scope answers come from two AnswerSequences; a successful
 * answer makes its user current and stored, which restore reads and signOut and disconnect clear.
 */
#include "signin/SignInClient.h"

#include <algorithm>
#include <variant>

#include "foundation/BoundedRead.h"
#include "foundation/EscapedText.h"
#include "signin/ServiceQueue.h"
#include "signin/SignInError.h"

namespace signin {

SignInClient& SignInClient::sharedInstance() {
  // Never destroyed: answers may still arrive while the process exits.
  static SignInClient* client = new SignInClient();
  return *client;
}

void SignInClient::loadServiceData(const std::filesystem::path& file) {
  // Far more than the answers of any run; a device such as /dev/zero would
  // otherwise be read until memory runs out.
  const auto read = foundation::readBounded(file, 16u << 20);
  if (const auto* failure = std::get_if<foundation::BoundedReadFailure>(&read)) {
    const auto shown = foundation::echoedText(file.string());
    throw std::runtime_error(*failure == foundation::BoundedReadFailure::tooLarge
                                 ? "sign-in data: " + shown + " holds more than 16 MiB"
                                 : "sign-in data: cannot read " + shown);
  }
  // Parsing runs before the lock is taken and before anything is reset, so a bad file throws and
  // leaves the earlier answers and state as they were.
  auto data = parseServiceData(std::get<std::string>(read));

  std::lock_guard lock(mutex_);
  // Everything is replaced under one lock, so a concurrent request sees either all old or all new
  // answers; the configuration is cleared as well, so it must be set again before signIn can
  // succeed.
  configuration_.reset();
  currentUser_.reset();
  // The stored sign-in is a new SignedInUser built from the file's data; the current user stays
  // empty until restorePreviousSignIn adopts it.
  storedSignIn_ = data.storedSignIn ? std::make_shared<SignedInUser>(*data.storedSignIn) : nullptr;
  restoreError_ = data.restoreError;
  interactiveAnswers_ = AnswerSequence<SignInAnswer>(std::move(data.interactiveSignIn));
  addScopesAnswers_ = AnswerSequence<SignInAnswer>(std::move(data.addScopes));
  disconnectError_ = data.disconnectError;
  requests_.clear();
}

std::optional<SignInConfiguration> SignInClient::configuration() const {
  std::lock_guard lock(mutex_);
  return configuration_;
}

void SignInClient::setConfiguration(std::optional<SignInConfiguration> configuration) {
  std::lock_guard lock(mutex_);
  configuration_ = std::move(configuration);
}

std::shared_ptr<SignedInUser> SignInClient::currentUser() const {
  std::lock_guard lock(mutex_);
  return currentUser_;
}

void SignInClient::restorePreviousSignIn(UserCompletion completion) {
  ServiceQueue::post([this, completion = std::move(completion)] {
    std::shared_ptr<SignedInUser> user;
    std::optional<foundation::NSError> error;
    {
      std::lock_guard lock(mutex_);
      user = storedSignIn_;
      error = restoreError_;
      // Neither a stored user nor a listed error gives -4; with both, the completion receives
      // both.
      if (!user && !error) {
        error = signInError(SignInErrorCodeHasNoAuthInKeychain);
      }
      // Only a restore without an error makes the stored user current.
      if (user && !error) currentUser_ = user;
    }
    completion(user, error);
  });
}

void SignInClient::signIn(const std::shared_ptr<ui::UIViewController>& presenter,
                          const std::optional<std::string>& hint,
                          const std::optional<std::vector<std::string>>& additionalScopes,
                          const std::optional<std::string>& nonce, ResultCompletion completion) {
  std::optional<SignInAnswer> answer;
  std::optional<foundation::NSError> refusal;
  {
    std::lock_guard lock(mutex_);
    // The request is recorded even when it is refused below, so requests() lists every call.
    requests_.push_back({SignInRequest::Kind::interactiveSignIn, presenter, hint, additionalScopes, nonce});
    if (!configuration_) {
      refusal = signInError(SignInErrorCodeUnknown, "No active configuration: set a client ID before signing in.");
    } else if (!presenter) {
      refusal = signInError(SignInErrorCodeUnknown, "A presenting view controller is needed to sign in.");
    } else {
      // Refused requests do not use up a listed answer; only accepted ones take from the sequence.
      answer = interactiveAnswers_.take();
    }
  }
  ServiceQueue::post([this, answer = std::move(answer), refusal = std::move(refusal), additionalScopes,
                      completion = std::move(completion)] {
    if (refusal) return completion(nullptr, refusal);
    // An empty answer list means the person cancels: -5.
    if (!answer) {
      return completion(nullptr, signInError(SignInErrorCodeCanceled));
    }
    std::shared_ptr<SignInResult> result;
    // A result exists only when the answer names a user or an auth code, so an answer holding only
    // an error completes as (nullptr, error), and an empty one completes as (nullptr, nullopt).
    if (answer->user || answer->serverAuthCode) result = std::make_shared<SignInResult>();
    if (answer->user) {
      result->user = std::make_shared<SignedInUser>(*answer->user);
      if (additionalScopes) result->user->grantScopes(*additionalScopes);
      // A user that comes with an error is passed on but not made current or stored.
      if (!answer->error) {
        std::lock_guard lock(mutex_);
        currentUser_ = result->user;
        storedSignIn_ = result->user;
      }
    }
    if (result) result->serverAuthCode = answer->serverAuthCode;
    completion(result, answer->error);
  });
}

void SignInClient::addScopes(const std::shared_ptr<SignedInUser>& user, const std::vector<std::string>& scopes,
                             const std::shared_ptr<ui::UIViewController>& presenter, ResultCompletion completion) {
  std::optional<SignInAnswer> answer;
  {
    std::lock_guard lock(mutex_);
    requests_.push_back({SignInRequest::Kind::addScopes, presenter, std::nullopt, scopes, std::nullopt});
    // Unlike signIn, there is no check of the configuration or the presenter here, and the
    // recorded request carries the scopes but no hint or nonce.
    answer = addScopesAnswers_.take();
  }
  ServiceQueue::post([this, user, scopes, answer = std::move(answer), completion = std::move(completion)] {
    if (!answer) {
      // With no listed answer the outcome is worked out locally: with {a,b} granted, asking for
      // {a} gives -8, while asking for {a,c} adds c and returns the same user; an empty scope list
      // counts as all granted, so it also gives -8.
      const auto granted = user->grantedScopes().value_or(std::vector<std::string>{});
      const bool allGranted = std::all_of(scopes.begin(), scopes.end(), [&](const std::string& scope) {
        return std::find(granted.begin(), granted.end(), scope) != granted.end();
      });
      if (allGranted) {
        return completion(nullptr, signInError(SignInErrorCodeScopesAlreadyGranted));
      }
      user->grantScopes(scopes);
      return completion(std::make_shared<SignInResult>(SignInResult{user, std::nullopt}), std::nullopt);
    }
    std::shared_ptr<SignInResult> result;
    if (answer->user || answer->serverAuthCode) result = std::make_shared<SignInResult>();
    if (answer->user) {
      // The service answered for another account: it replaces the current one.
      result->user = std::make_shared<SignedInUser>(*answer->user);
    }
    if (result) result->serverAuthCode = answer->serverAuthCode;
    // On success the result always holds a user, either the answered one or, failing that, the
    // asking user, and the scopes are granted to it.
    if (!answer->error) {
      if (!result) result = std::make_shared<SignInResult>();
      if (!result->user) result->user = user;
      result->user->grantScopes(scopes);
      // Only a different account becomes current and stored.
      if (result->user != user) {
        std::lock_guard lock(mutex_);
        currentUser_ = result->user;
        storedSignIn_ = result->user;
      }
    }
    completion(result, answer->error);
  });
}

// Takes effect at once, with no trip to the service thread and no completion.
void SignInClient::signOut() {
  std::lock_guard lock(mutex_);
  currentUser_.reset();
  storedSignIn_.reset();
}

void SignInClient::disconnect(std::function<void(std::optional<foundation::NSError>)> completion) {
  ServiceQueue::post([this, completion = std::move(completion)] {
    std::optional<foundation::NSError> error;
    {
      std::lock_guard lock(mutex_);
      error = disconnectError_;
      // A listed disconnect error leaves both the current and the stored sign-in untouched.
      if (!error) {
        currentUser_.reset();
        storedSignIn_.reset();
      }
    }
    completion(error);
  });
}

std::vector<SignInRequest> SignInClient::requests() const {
  std::lock_guard lock(mutex_);
  // Returns a copy, so the caller can read it without holding the lock.
  return requests_;
}

}  // namespace signin
