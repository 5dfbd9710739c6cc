#pragma once

// Where the button places its control horizontally. The order is
// center, leading, trailing (0, 1, 2). A closed enumeration whose JavaScript
// form is the case name as a text (generated/ButtonEnumConversion.h).

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "bridge/Convert.h"
#include "google-signin-bridge/generated/ButtonEnumConversion.h"

namespace quorin::googlesignin {

enum class GoogleSignInButtonContentAlignment : int32_t { center = 0, leading = 1, trailing = 2 };

template <>
struct ButtonEnumCases<GoogleSignInButtonContentAlignment> {
  static constexpr std::string_view name = "GoogleSignInButtonContentAlignment";
  static constexpr std::array cases{
      std::pair{GoogleSignInButtonContentAlignment::center, std::string_view("center")},
      std::pair{GoogleSignInButtonContentAlignment::leading, std::string_view("leading")},
      std::pair{GoogleSignInButtonContentAlignment::trailing, std::string_view("trailing")},
  };
};

}  // namespace quorin::googlesignin

template <>
struct bridge::Convert<quorin::googlesignin::GoogleSignInButtonContentAlignment>
    : quorin::googlesignin::ButtonEnumConversion<quorin::googlesignin::GoogleSignInButtonContentAlignment> {};
