/*
 * Puts `host.registerApp` on the host object, which keeps each app's function protected under its
 * key, and starts an app by calling that function. Both parts run on the JavaScript thread, and
 * `runApp` finds a key only after the bundle has registered it.
 */
#include "runtime/AppRegistry.h"

#include "js/HostFunction.h"
#include "js/ThreadCheck.h"
#include "js/Values.h"

namespace runtime {

void AppRegistry::install(JSContextRef ctx, JSObjectRef host) {
  js::assertOnJavaScriptThread();
  auto registerApp = [this](JSContextRef c, JSObjectRef, std::span<const JSValueRef> arguments) -> JSValueRef {
    if (arguments.size() < 2 || !JSValueIsString(c, arguments[0]) || !JSValueIsObject(c, arguments[1]) ||
        !JSObjectIsFunction(c, JSValueToObject(c, arguments[1], nullptr))) {
      throw js::Exception("host.registerApp(key, run) needs a string key and a function", js::ErrorKind::TypeError);
    }
    const std::string key = js::toString(c, arguments[0]);
    // emplace keeps an existing entry, so the old one is erased first for a later registration to
    // win.
    apps_.erase(key);
    apps_.emplace(key, js::ProtectedValue(c, arguments[1]));
    return JSValueMakeUndefined(c);
  };
  js::setProperty(ctx, host, "registerApp", js::makeFunction(ctx, "registerApp", registerApp));
}

std::optional<std::string> AppRegistry::runApp(JSContextRef ctx, const std::string& key,
                                               JSValueRef initialProperties) {
  js::assertOnJavaScriptThread();
  auto found = apps_.find(key);
  // An unknown key is answered as failure text, not thrown.
  if (found == apps_.end()) return "no app registered under \"" + key + "\"";
  JSValueRef exception = nullptr;
  // Called with `this` undefined and exactly one argument; its return value is ignored.
  JSObjectCallAsFunction(ctx, found->second.object(), nullptr, 1, &initialProperties, &exception);
  if (exception) return "the app \"" + key + "\" threw while starting: " + js::describeException(ctx, exception);
  return std::nullopt;
}

}  // namespace runtime
