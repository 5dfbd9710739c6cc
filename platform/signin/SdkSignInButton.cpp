#include "signin/SdkSignInButton.h"

namespace signin {

void SdkSignInButton::setStyle(SdkSignInButtonStyle style) {
  style_ = style;
  invalidateIntrinsicContentSize();
}

foundation::CGSize SdkSignInButton::intrinsicContentSize() const {
  switch (style_) {
    case SdkSignInButtonStyle::Wide: return {312, 48};
    case SdkSignInButtonStyle::IconOnly: return {48, 48};
    case SdkSignInButtonStyle::Standard: break;
  }
  return {230, 48};
}

}  // namespace signin
