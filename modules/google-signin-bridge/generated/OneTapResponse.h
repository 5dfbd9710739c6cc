#pragma once

// The answer of a sign-in: how it ended, and the sign-in's data (absent
// unless it succeeded), written to JavaScript as {type, data}.

#include "bridge/Convert.h"
#include "google-signin-bridge/generated/NullableFields.h"
#include "google-signin-bridge/generated/OneTapResponseType.h"
#include "google-signin-bridge/generated/OneTapSuccessData.h"

namespace quorin::googlesignin {

struct OneTapResponse {
  OneTapResponse(OneTapResponseType type_, OptionalNullable<OneTapSuccessData> data_)
      : type(type_), data(std::move(data_)) {}

  OneTapResponseType type;
  OptionalNullable<OneTapSuccessData> data;
};

}  // namespace quorin::googlesignin

template <>
struct bridge::Convert<quorin::googlesignin::OneTapResponse> {
  static JSValueRef toJS(JSContextRef ctx, const quorin::googlesignin::OneTapResponse& response);
};
