#pragma once

// How a sign-in ended: signed in, no stored sign-in to restore, or cancelled.
// JavaScript sees the case name as a string. Writing a value outside the
// three cases fails with std::invalid_argument: "Cannot convert
// OneTapResponseType to JS - invalid value: <value>!".

#include <cstdint>

#include "bridge/Convert.h"

namespace quorin::googlesignin {

enum class OneTapResponseType : int32_t {
  success = 0,
  noSavedCredentialFound = 1,
  cancelled = 2,
};

}  // namespace quorin::googlesignin

template <>
struct bridge::Convert<quorin::googlesignin::OneTapResponseType> {
  static JSValueRef toJS(JSContextRef ctx, quorin::googlesignin::OneTapResponseType type);
};
