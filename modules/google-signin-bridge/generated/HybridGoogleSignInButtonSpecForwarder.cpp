/*
 * Implements the interface object's accessors by handing each wrapper call to onMain, which runs
 * it synchronously on the main queue and carries its result or exception back to the calling
 * thread. equals unwraps the other object to its wrapper before comparing.
 */
#include "google-signin-bridge/generated/HybridGoogleSignInButtonSpecForwarder.h"

#include <exception>
#include <stdexcept>

#include "foundation/MainQueue.h"

namespace quorin::googlesignin {

namespace {

// Runs the wrapper call on the main thread and answers its result; a failure
// it throws is thrown here.
template <class Call>
auto onMain(Call call) {
  using Result = decltype(call());
  // An exception is caught inside the block and rethrown after sync returns, so it surfaces on the
  // calling thread rather than on the main queue.
  std::exception_ptr failure;
  // Void calls need no result and get a dummy bool; other calls use an optional, so a result type
  // need not be default-constructible.
  std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> result{};
  // The block captures locals by reference, which relies on sync waiting for the block before it
  // returns.
  const bool ran = foundation::MainQueue::shared().sync([&] {
    try {
      if constexpr (std::is_void_v<Result>) {
        call();
      } else {
        result = call();
      }
    } catch (...) {
      failure = std::current_exception();
    }
  });
  // A false return means the block never ran, so neither the result nor the failure was set.
  if (!ran) throw std::runtime_error("the application has ended");
  if (failure) std::rethrow_exception(failure);
  // Reached only when the block ran without throwing, so the optional holds the call's result.
  if constexpr (!std::is_void_v<Result>) return std::move(*result);
}

}  // namespace

GoogleSignInButtonColorScheme HybridGoogleSignInButtonSpecForwarder::getColorScheme() {
  return onMain([&] { return objectWrapper->getColorScheme(); });
}
void HybridGoogleSignInButtonSpecForwarder::setColorScheme(GoogleSignInButtonColorScheme colorScheme) {
  onMain([&] { objectWrapper->setColorScheme(colorScheme); });
}
GoogleSignInButtonNativeSize HybridGoogleSignInButtonSpecForwarder::getSize() {
  return onMain([&] { return objectWrapper->getSize(); });
}
void HybridGoogleSignInButtonSpecForwarder::setSize(GoogleSignInButtonNativeSize size) {
  onMain([&] { objectWrapper->setSize(size); });
}
bool HybridGoogleSignInButtonSpecForwarder::getDisabled() {
  return onMain([&] { return objectWrapper->getDisabled(); });
}
void HybridGoogleSignInButtonSpecForwarder::setDisabled(bool disabled) {
  onMain([&] { objectWrapper->setDisabled(disabled); });
}
std::optional<GoogleSignInButtonContentAlignment> HybridGoogleSignInButtonSpecForwarder::getContentAlignment() {
  return onMain([&] { return objectWrapper->getContentAlignment(); });
}
void HybridGoogleSignInButtonSpecForwarder::setContentAlignment(
    std::optional<GoogleSignInButtonContentAlignment> contentAlignment) {
  onMain([&] { objectWrapper->setContentAlignment(contentAlignment); });
}
std::function<void()> HybridGoogleSignInButtonSpecForwarder::getOnPress() {
  return onMain([&] { return objectWrapper->getOnPress(); });
}
void HybridGoogleSignInButtonSpecForwarder::setOnPress(const std::function<void()>& onPress) {
  onMain([&] { objectWrapper->setOnPress(onPress); });
}

bool HybridGoogleSignInButtonSpecForwarder::equals(const std::shared_ptr<bridge::BridgeObject>& other) const {
  // The cast gives null for any other kind of bridge object or for a null pointer, and the answer
  // is then false.
  auto forwarder = std::dynamic_pointer_cast<HybridGoogleSignInButtonSpecForwarder>(other);
  return forwarder && objectWrapper->equals(*forwarder->objectWrapper);
}

}  // namespace quorin::googlesignin
