#pragma once

// The button's size: the SDK button's style. A closed enumeration whose JavaScript
// form is the case name as a text (generated/ButtonEnumConversion.h).

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "bridge/Convert.h"
#include "google-signin-bridge/generated/ButtonEnumConversion.h"

namespace quorin::googlesignin {

enum class GoogleSignInButtonNativeSize : int32_t { standard = 0, wide = 1, icon = 2 };

template <>
struct ButtonEnumCases<GoogleSignInButtonNativeSize> {
  static constexpr std::string_view name = "GoogleSignInButtonNativeSize";
  static constexpr std::array cases{
      std::pair{GoogleSignInButtonNativeSize::standard, std::string_view("standard")},
      std::pair{GoogleSignInButtonNativeSize::wide, std::string_view("wide")},
      std::pair{GoogleSignInButtonNativeSize::icon, std::string_view("icon")},
  };
};

}  // namespace quorin::googlesignin

template <>
struct bridge::Convert<quorin::googlesignin::GoogleSignInButtonNativeSize>
    : quorin::googlesignin::ButtonEnumConversion<quorin::googlesignin::GoogleSignInButtonNativeSize> {};
