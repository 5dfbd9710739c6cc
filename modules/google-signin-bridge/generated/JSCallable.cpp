/*
 * Writes a native no-argument callable into JavaScript as a host function that calls it
 * synchronously.
 */
#include "google-signin-bridge/generated/JSCallable.h"

#include "js/HostFunction.h"

JSValueRef bridge::Convert<std::function<void()>>::toJS(JSContextRef ctx, const std::function<void()>& callable) {
  return js::makeFunction(ctx, "hostFunction",
                          [callable](JSContextRef c, JSObjectRef, std::span<const JSValueRef> arguments) -> JSValueRef {
                            // Any argument count but zero is refused; for example, two arguments
                            // give "Function expected 0 arguments, but received 2!".
                            if (!arguments.empty()) {
                              throw js::Exception("Function expected 0 arguments, but received " +
                                                  std::to_string(arguments.size()) + "!");
                            }
                            callable();
                            return JSValueMakeUndefined(c);
                          });
}
