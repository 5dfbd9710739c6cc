#include "runtime/EventHandlers.h"

#include <cctype>

#include "js/Runtime.h"
#include "js/Values.h"
#include "runtime/DictionaryConversion.h"

namespace runtime {

namespace {

// Calls the function with `this` undefined (the engine's own call would pass
// the global object), through Function.prototype.call.
void callWithUndefinedThis(JSContextRef ctx, JSObjectRef function, JSValueRef argument, JSValueRef* exception) {
  JSObjectRef functionConstructor =
      JSValueToObject(ctx, js::getProperty(ctx, JSContextGetGlobalObject(ctx), "Function"), nullptr);
  JSObjectRef prototype = JSValueToObject(ctx, js::getProperty(ctx, functionConstructor, "prototype"), nullptr);
  JSObjectRef call = JSValueToObject(ctx, js::getProperty(ctx, prototype, "call"), nullptr);
  const JSValueRef arguments[] = {JSValueMakeUndefined(ctx), argument};
  JSObjectCallAsFunction(ctx, call, function, 2, arguments, exception);
}

}  // namespace

void EventHandlers::merge(JSContextRef ctx, int tag, JSObjectRef props) {
  auto found = props_.find(tag);
  if (found == props_.end()) {
    found = props_.emplace(tag, js::ProtectedValue(ctx, JSObjectMake(ctx, nullptr, nullptr))).first;
  }
  if (!props) return;
  JSObjectRef merged = found->second.object();
  JSPropertyNameArrayRef names = JSObjectCopyPropertyNames(ctx, props);
  for (size_t i = 0, count = JSPropertyNameArrayGetCount(names); i < count; ++i) {
    JSStringRef name = JSPropertyNameArrayGetNameAtIndex(names, i);
    JSObjectSetProperty(ctx, merged, name, JSObjectGetProperty(ctx, props, name, nullptr), kJSPropertyAttributeNone,
                        nullptr);
  }
  JSPropertyNameArrayRelease(names);
}

void EventHandlers::dispatch(JSContextRef ctx, int tag, const std::string& eventName,
                             const foundation::Dictionary& payload) const {
  auto found = props_.find(tag);
  if (found == props_.end() || eventName.empty()) return;
  std::string handlerName = "on" + eventName;
  handlerName[2] = static_cast<char>(std::toupper(static_cast<unsigned char>(handlerName[2])));
  JSValueRef handler = js::getProperty(ctx, found->second.object(), handlerName);
  if (!JSValueIsObject(ctx, handler)) return;
  JSObjectRef function = JSValueToObject(ctx, handler, nullptr);
  if (!JSObjectIsFunction(ctx, function)) return;
  JSValueRef event = makeObject(ctx, payload);
  JSValueRef exception = nullptr;
  callWithUndefinedThis(ctx, function, event, &exception);
  if (exception) js::reportException(ctx, "the " + handlerName + " handler of view " + std::to_string(tag), exception);
}

}  // namespace runtime
