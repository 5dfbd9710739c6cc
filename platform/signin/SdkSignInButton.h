#pragma once

// The sign-in SDK's standard button: a control showing "Sign in with Google"
// in one of the SDK's styles and colour schemes.
//
// Contract: made with the standard style and the light colour scheme,
// enabled, fully opaque. Its intrinsic content size follows the style: 230 ×
// 48 points for standard, 312 × 48 for wide, 48 × 48 for icon-only; changing
// the style invalidates it. The SDK numbers its own values: colour scheme
// dark 0, light 1; style standard 0, wide 1, icon-only 2. Presses reach the
// control's targets as for any control (touch-up-inside while enabled).
// Threads: main thread only.

#include "ui/UIControl.h"

namespace signin {

enum class SdkSignInButtonColorScheme : int { Dark = 0, Light = 1 };
enum class SdkSignInButtonStyle : int { Standard = 0, Wide = 1, IconOnly = 2 };

class SdkSignInButton : public ui::UIControl {
 public:
  SdkSignInButton() = default;

  SdkSignInButtonStyle style() const { return style_; }
  void setStyle(SdkSignInButtonStyle style);
  SdkSignInButtonColorScheme colorScheme() const { return colorScheme_; }
  void setColorScheme(SdkSignInButtonColorScheme colorScheme) { colorScheme_ = colorScheme; }

  foundation::CGSize intrinsicContentSize() const override;

 private:
  SdkSignInButtonStyle style_ = SdkSignInButtonStyle::Standard;
  SdkSignInButtonColorScheme colorScheme_ = SdkSignInButtonColorScheme::Light;
};

}  // namespace signin
