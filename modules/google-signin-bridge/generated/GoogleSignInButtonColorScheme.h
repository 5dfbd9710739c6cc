#pragma once

// The button's colour scheme. A closed enumeration whose JavaScript
// form is the case name as a text (generated/ButtonEnumConversion.h).

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "bridge/Convert.h"
#include "google-signin-bridge/generated/ButtonEnumConversion.h"

namespace quorin::googlesignin {

enum class GoogleSignInButtonColorScheme : int32_t { light = 0, dark = 1 };

template <>
struct ButtonEnumCases<GoogleSignInButtonColorScheme> {
  static constexpr std::string_view name = "GoogleSignInButtonColorScheme";
  static constexpr std::array cases{
      std::pair{GoogleSignInButtonColorScheme::light, std::string_view("light")},
      std::pair{GoogleSignInButtonColorScheme::dark, std::string_view("dark")},
  };
};

}  // namespace quorin::googlesignin

template <>
struct bridge::Convert<quorin::googlesignin::GoogleSignInButtonColorScheme>
    : quorin::googlesignin::ButtonEnumConversion<quorin::googlesignin::GoogleSignInButtonColorScheme> {};
