/*
 * Maps each of the three cases to its case name as a JavaScript string; every case returns inside
 * the switch, so only a value outside all three reaches the throw below.
 */
#include "google-signin-bridge/generated/OneTapResponseType.h"

#include <stdexcept>
#include <string>

JSValueRef bridge::Convert<quorin::googlesignin::OneTapResponseType>::toJS(
    JSContextRef ctx, quorin::googlesignin::OneTapResponseType type) {
  switch (type) {
    case quorin::googlesignin::OneTapResponseType::success:
      return js::makeString(ctx, "success");
    case quorin::googlesignin::OneTapResponseType::noSavedCredentialFound:
      return js::makeString(ctx, "noSavedCredentialFound");
    case quorin::googlesignin::OneTapResponseType::cancelled:
      return js::makeString(ctx, "cancelled");
  }
  // For example, a value cast from 7 ends here with "invalid value: 7!".
  throw std::invalid_argument("Cannot convert OneTapResponseType to JS - invalid value: " +
                              std::to_string(static_cast<int32_t>(type)) + "!");
}
