#include "js/CallWithUndefinedThis.h"

#include <vector>

#include "js/Runtime.h"
#include "js/ThreadCheck.h"

namespace js {

JSValueRef callWithUndefinedThis(JSContextRef ctx, JSObjectRef function, std::span<const JSValueRef> arguments,
                                 JSValueRef* exception) {
  assertOnJavaScriptThread();
  // Function.prototype.call (as it was at start) with undefined as its first
  // argument.
  JSObjectRef call = Runtime::current().intrinsics().functionCall();
  std::vector<JSValueRef> callArguments{JSValueMakeUndefined(ctx)};
  callArguments.insert(callArguments.end(), arguments.begin(), arguments.end());
  return JSObjectCallAsFunction(ctx, call, function, callArguments.size(), callArguments.data(), exception);
}

}  // namespace js
