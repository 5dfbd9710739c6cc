#include "js/CallWithUndefinedThis.h"

#include <vector>

#include "js/ThreadCheck.h"
#include "js/Values.h"

namespace js {

JSValueRef callWithUndefinedThis(JSContextRef ctx, JSObjectRef function, std::span<const JSValueRef> arguments,
                                 JSValueRef* exception) {
  assertOnJavaScriptThread();
  // Function.prototype.call with undefined as its first argument.
  JSObjectRef functionConstructor =
      JSValueToObject(ctx, getProperty(ctx, JSContextGetGlobalObject(ctx), "Function"), nullptr);
  JSObjectRef prototype = JSValueToObject(ctx, getProperty(ctx, functionConstructor, "prototype"), nullptr);
  JSObjectRef call = JSValueToObject(ctx, getProperty(ctx, prototype, "call"), nullptr);
  std::vector<JSValueRef> callArguments{JSValueMakeUndefined(ctx)};
  callArguments.insert(callArguments.end(), arguments.begin(), arguments.end());
  return JSObjectCallAsFunction(ctx, call, function, callArguments.size(), callArguments.data(), exception);
}

}  // namespace js
