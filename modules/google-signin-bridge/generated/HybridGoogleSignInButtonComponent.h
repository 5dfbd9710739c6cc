#pragma once

// The native view component "GoogleSignInButton": each component view holds
// its own button, shows the button's container as its content view, and
// writes changed props to the button through the button's wrapper.
//
// Contract:
// - Registered with the view layer at load time under
//   `HybridGoogleSignInButtonComponentName`; its views are never recycled.
// - A new component view starts from the default props, makes its button
//   with `makeGoogleSignInButton` and shows the button's view.
// - `updateProps`: clears the drop flag; a prop changed when its cached prop
//   is another object than the old record's (or, with no old record, when it
//   is dirty). With no change it only runs the base update. Otherwise: the
//   hook before a batch, the writes of the changed props among colorScheme,
//   size, disabled, contentAlignment, onPress in that order, then a changed
//   and present `hybridRef` called once with this view's button, the hook
//   after the batch, and the base update.
// - `invalidate` and `prepareForRecycle` call the drop hook once per drop:
//   again only after a further props update.
// Threads: main thread only.

#include <memory>
#include <string>

#include "google-signin-bridge/generated/HybridGoogleSignInButtonSpecForwarder.h"
#include "runtime/ComponentDescriptor.h"
#include "runtime/ViewComponentView.h"

namespace quorin::googlesignin {

inline constexpr const char* HybridGoogleSignInButtonComponentName = "GoogleSignInButton";

class HybridGoogleSignInButtonComponent : public runtime::ViewComponentView {
 public:
  static runtime::ComponentDescriptorProvider componentDescriptorProvider();
  static bool shouldBeRecycled();

  HybridGoogleSignInButtonComponent();

  void updateView();
  void updateProps(const runtime::SharedViewProps& props, const runtime::SharedViewProps& oldProps) override;
  void prepareForRecycle() override;
  void invalidate() override;
  void notifyOnDropView();

  const std::shared_ptr<HybridGoogleSignInButtonSpecForwarder>& hybridView() const { return _hybridView; }

 protected:
  // A component view around a given button interface object.
  explicit HybridGoogleSignInButtonComponent(const std::shared_ptr<HybridGoogleSignInButtonSpec>& button);

 private:
  std::shared_ptr<HybridGoogleSignInButtonSpecForwarder> _hybridView;
  bool _didDropView = false;
};

}  // namespace quorin::googlesignin
