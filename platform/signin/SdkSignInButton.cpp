/*
 * Sizes the button by its style, in points; changing the style invalidates the cached size.
 */
#include "signin/SdkSignInButton.h"

#include "foundation/ThreadCheck.h"

namespace signin {

void SdkSignInButton::setStyle(SdkSignInButtonStyle style) {
  foundation::assertOnMainThread();
  style_ = style;
  invalidateIntrinsicContentSize();
}

foundation::CGSize SdkSignInButton::intrinsicContentSize() const {
  foundation::assertOnMainThread();
  switch (style_) {
    case SdkSignInButtonStyle::Wide: return {312, 48};
    case SdkSignInButtonStyle::IconOnly: return {48, 48};
    case SdkSignInButtonStyle::Standard: break;
  }
  // Standard, and any value outside the enum, gets 230 × 48.
  return {230, 48};
}

}  // namespace signin
