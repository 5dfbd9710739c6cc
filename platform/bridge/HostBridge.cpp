/*
 * Builds the `host.bridge` object out of three host functions that forward to the process-wide
 * BridgeObjectRegistry: createObject wraps the new native object for JavaScript, hasObject answers
 * a boolean, and objectNames converts the name list with Convert.
 */
#include "bridge/HostBridge.h"

#include "bridge/BridgeObjectRegistry.h"
#include "bridge/Convert.h"
#include "js/HostFunction.h"
#include "js/ThreadCheck.h"

namespace bridge {

namespace {

// Reads the first argument as a string; with no arguments it converts undefined instead, so a bare
// call still reaches the registry with some name rather than reading past the span.
std::string nameArgument(JSContextRef ctx, std::span<const JSValueRef> arguments) {
  return js::asString(ctx, arguments.empty() ? JSValueMakeUndefined(ctx) : arguments[0]);
}

}  // namespace

void installHostBridge(js::Runtime&, JSContextRef ctx, JSObjectRef host) {
  js::assertOnJavaScriptThread();
  JSObjectRef bridge = js::makeObject(ctx);
  js::setProperty(ctx, bridge, "createObject",
                  js::makeFunction(ctx, "createObject", [](JSContextRef c, JSObjectRef, std::span<const JSValueRef> arguments) {
                    return wrap(c, BridgeObjectRegistry::shared().createObject(nameArgument(c, arguments)));
                  }));
  js::setProperty(ctx, bridge, "hasObject",
                  js::makeFunction(ctx, "hasObject", [](JSContextRef c, JSObjectRef, std::span<const JSValueRef> arguments) {
                    return JSValueMakeBoolean(c, BridgeObjectRegistry::shared().hasObject(nameArgument(c, arguments)));
                  }));
  js::setProperty(ctx, bridge, "objectNames",
                  js::makeFunction(ctx, "objectNames", [](JSContextRef c, JSObjectRef, std::span<const JSValueRef>) {
                    return Convert<std::vector<std::string>>::toJS(c, BridgeObjectRegistry::shared().objectNames());
                  }));
  // Attached last, so `host.bridge` appears only once all three functions are set on it.
  js::setProperty(ctx, host, "bridge", bridge);
}

}  // namespace bridge
