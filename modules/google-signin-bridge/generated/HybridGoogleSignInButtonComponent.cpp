/*
 * Hosts the sign-in button as a component view. Each instance builds or takes a button and shows
 * its wrapper's view. On a props update it passes only the changed props to the wrapper, between
 * beforeUpdate and afterUpdate. Recycling and invalidation tell the wrapper its view was dropped,
 * at most once until the next props update. All of it runs on the main thread.
 */
#include "google-signin-bridge/generated/HybridGoogleSignInButtonComponent.h"

#include "foundation/ThreadCheck.h"
#include "google-signin-bridge/generated/GoogleSigninBridgeAutolinking.h"
#include "google-signin-bridge/generated/HybridGoogleSignInButtonProps.h"
#include "runtime/ComponentViewFactory.h"

namespace quorin::googlesignin {

namespace {
const runtime::ComponentViewRegistration<HybridGoogleSignInButtonComponent> registration;
}

runtime::ComponentDescriptorProvider HybridGoogleSignInButtonComponent::componentDescriptorProvider() {
  return runtime::concreteComponentDescriptorProvider<runtime::ConcreteComponentDescriptor<HybridGoogleSignInButtonProps>>(
      HybridGoogleSignInButtonComponentName);
}

bool HybridGoogleSignInButtonComponent::shouldBeRecycled() {
  return GoogleSigninBridgeAutolinking::canRecycleGoogleSignInButton();
}

// The default constructor builds a new button itself, and updateView requires the main thread, so
// construction must happen there.
HybridGoogleSignInButtonComponent::HybridGoogleSignInButtonComponent()
    : HybridGoogleSignInButtonComponent(GoogleSigninBridgeAutolinking::makeGoogleSignInButton()) {}

HybridGoogleSignInButtonComponent::HybridGoogleSignInButtonComponent(
    const std::shared_ptr<HybridGoogleSignInButtonSpec>& button) {
  props_ = HybridGoogleSignInButtonProps::defaultSharedProps();
  _hybridView = std::dynamic_pointer_cast<HybridGoogleSignInButtonSpecForwarder>(button);
  updateView();
}

void HybridGoogleSignInButtonComponent::updateView() {
  foundation::assertOnMainThread();
  setContentView(_hybridView->wrapper()->getView());
}

void HybridGoogleSignInButtonComponent::updateProps(const runtime::SharedViewProps& props,
                                                    const runtime::SharedViewProps& oldProps) {
  foundation::assertOnMainThread();
  // A props update re-arms notifyOnDropView, so a view that is recycled and then reused is
  // reported dropped again.
  _didDropView = false;
  const auto& next = static_cast<const HybridGoogleSignInButtonProps&>(*props);
  const auto* previous = static_cast<const HybridGoogleSignInButtonProps*>(oldProps.get());
  // With old props, a member counts as changed when it differs; on a first update, with no old
  // props, it counts only when marked dirty.
  auto changed = [previous, &next](auto member) {
    return previous ? (next.*member) != (previous->*member) : (next.*member)->isDirty;
  };
  const bool colorScheme = changed(&HybridGoogleSignInButtonProps::colorScheme);
  const bool size = changed(&HybridGoogleSignInButtonProps::size);
  const bool disabled = changed(&HybridGoogleSignInButtonProps::disabled);
  const bool contentAlignment = changed(&HybridGoogleSignInButtonProps::contentAlignment);
  const bool onPress = changed(&HybridGoogleSignInButtonProps::onPress);
  const bool hybridRef = changed(&HybridGoogleSignInButtonProps::hybridRef);

  // beforeUpdate and afterUpdate bracket the setters only when at least one prop changed.
  if (colorScheme || size || disabled || contentAlignment || onPress || hybridRef) {
    HybridGoogleSignInButtonSpecWrapper& wrapper = *_hybridView->wrapper();
    wrapper.beforeUpdate();
    if (colorScheme) wrapper.setColorScheme(next.colorScheme->value);
    if (size) wrapper.setSize(next.size->value);
    if (disabled) wrapper.setDisabled(next.disabled->value);
    if (contentAlignment) wrapper.setContentAlignment(next.contentAlignment->value);
    if (onPress) wrapper.setOnPress(next.onPress->value);
    // hybridRef is a callback, not a setter: when present it is handed the button forwarder.
    if (hybridRef && next.hybridRef->value) next.hybridRef->value(_hybridView);
    wrapper.afterUpdate();
  }
  ViewComponentView::updateProps(props, oldProps);
}

void HybridGoogleSignInButtonComponent::prepareForRecycle() {
  foundation::assertOnMainThread();
  notifyOnDropView();
  ViewComponentView::prepareForRecycle();
  // The drop notice comes first, then the base recycling, then the wrapper's own preparation.
  _hybridView->wrapper()->maybePrepareForRecycle();
}

void HybridGoogleSignInButtonComponent::invalidate() {
  foundation::assertOnMainThread();
  notifyOnDropView();
  ViewComponentView::invalidate();
}

void HybridGoogleSignInButtonComponent::notifyOnDropView() {
  foundation::assertOnMainThread();
  if (_didDropView) return;
  _hybridView->wrapper()->onDropView();
  _didDropView = true;
}

}  // namespace quorin::googlesignin
