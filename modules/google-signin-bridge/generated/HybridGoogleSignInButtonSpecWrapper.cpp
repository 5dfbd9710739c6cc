/*
 * Holds the wrapper's out-of-line members: the interface object made on demand, the onPress
 * conversions in both directions, and the optional recycle hook.
 */
#include "google-signin-bridge/generated/HybridGoogleSignInButtonSpecWrapper.h"

#include "google-signin-bridge/generated/Func_void.h"
#include "google-signin-bridge/generated/HybridGoogleSignInButtonSpecForwarder.h"

namespace quorin::googlesignin {

std::shared_ptr<HybridGoogleSignInButtonSpec> HybridGoogleSignInButtonSpecWrapper::getInterfaceObject() {
  // While an earlier interface object is still held somewhere, that same object is answered; once
  // every holder has released it, the next call makes a new one. shared_from_this needs this
  // wrapper to be owned by a std::shared_ptr.
  if (auto live = interfacePart_.lock()) return live;
  auto created = std::make_shared<HybridGoogleSignInButtonSpecForwarder>(shared_from_this());
  interfacePart_ = created;
  return created;
}

size_t HybridGoogleSignInButtonSpecWrapper::externalMemorySize() const {
  return implementation_->allocationSize() + implementation_->memorySize();
}

bool HybridGoogleSignInButtonSpecWrapper::equals(const HybridGoogleSignInButtonSpecWrapper& other) const {
  // Identity of the shared button objects, so two wrappers around one object are equal.
  return implementation_ == other.implementation_;
}

void HybridGoogleSignInButtonSpecWrapper::dispose() {
  implementation_->dispose();
}

std::string HybridGoogleSignInButtonSpecWrapper::toString() const {
  return "[BridgeObject GoogleSignInButton]";
}

std::function<void()> HybridGoogleSignInButtonSpecWrapper::getOnPress() const {
  return callThrough(std::make_shared<Func_void>(implementation_->onPress()));
}

void HybridGoogleSignInButtonSpecWrapper::setOnPress(const std::function<void()>& value) {
  // The incoming callable is copied once into the box; every copy of the lambda given to the
  // object shares that one box.
  auto box = std::make_shared<std::function<void()>>(value);
  implementation_->setOnPress([box] { (*box)(); });
}

void HybridGoogleSignInButtonSpecWrapper::maybePrepareForRecycle() {
  if (auto* recyclable = dynamic_cast<bridge::RecyclableView*>(implementation_.get())) recyclable->prepareForRecycle();
}

}  // namespace quorin::googlesignin
