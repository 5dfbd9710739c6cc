#pragma once

// The wrapper between the button interface and the button object: it owns
// the button object and forwards every prop read and write and every view
// hook to it, on the calling thread.
//
// Contract:
// - Prop values pass unchanged; an `onPress` write boxes the incoming
//   callable in a reference-counted holder and gives the object a callable
//   that calls the boxed one; an `onPress` read wraps the object's current
//   callable in a `Func_void` holder and answers a callable that calls it.
// - `getInterfaceObject` answers the live interface object made for this
//   wrapper, or a new one (holding this wrapper strongly, remembered weakly).
// - `equals` is identity of the button objects; `externalMemorySize` is the
//   object's allocation size plus its own extra figure; `toString` is
//   "[BridgeObject GoogleSignInButton]"; `dispose` is forwarded.
// - The recycle hook asks the object to prepare its view only when it
//   implements bridge::RecyclableView.
// Threads: the calling thread; the object's views belong to the main thread.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "google-signin-bridge/generated/HybridGoogleSignInButtonSpec_protocol.h"
#include "ui/UIView.h"

namespace quorin::googlesignin {

class HybridGoogleSignInButtonSpec;

class HybridGoogleSignInButtonSpecWrapper : public std::enable_shared_from_this<HybridGoogleSignInButtonSpecWrapper> {
 public:
  explicit HybridGoogleSignInButtonSpecWrapper(std::shared_ptr<HybridGoogleSignInButtonSpec_protocol> implementation)
      : implementation_(std::move(implementation)) {}
  virtual ~HybridGoogleSignInButtonSpecWrapper() = default;

  const std::shared_ptr<HybridGoogleSignInButtonSpec_protocol>& implementation() const { return implementation_; }

  virtual std::shared_ptr<HybridGoogleSignInButtonSpec> getInterfaceObject();
  virtual size_t externalMemorySize() const;
  virtual bool equals(const HybridGoogleSignInButtonSpecWrapper& other) const;
  virtual void dispose();
  virtual std::string toString() const;

  GoogleSignInButtonColorScheme getColorScheme() const { return implementation_->colorScheme(); }
  void setColorScheme(GoogleSignInButtonColorScheme value) { implementation_->setColorScheme(value); }
  GoogleSignInButtonNativeSize getSize() const { return implementation_->size(); }
  void setSize(GoogleSignInButtonNativeSize value) { implementation_->setSize(value); }
  bool getDisabled() const { return implementation_->disabled(); }
  void setDisabled(bool value) { implementation_->setDisabled(value); }
  std::optional<GoogleSignInButtonContentAlignment> getContentAlignment() const {
    return implementation_->contentAlignment();
  }
  void setContentAlignment(std::optional<GoogleSignInButtonContentAlignment> value) {
    implementation_->setContentAlignment(value);
  }
  std::function<void()> getOnPress() const;
  void setOnPress(const std::function<void()>& value);

  std::shared_ptr<ui::UIView> getView() const { return implementation_->view(); }
  void beforeUpdate() { implementation_->beforeUpdate(); }
  void afterUpdate() { implementation_->afterUpdate(); }
  void onDropView() { implementation_->onDropView(); }
  void maybePrepareForRecycle();

 private:
  // The button object (`__implementation`) and the interface object made for
  // this wrapper, if one lives (`__interfacePart`).
  std::shared_ptr<HybridGoogleSignInButtonSpec_protocol> implementation_;
  std::weak_ptr<HybridGoogleSignInButtonSpec> interfacePart_;
};

}  // namespace quorin::googlesignin
