/*
 * Keeps one protected JavaScript object per view tag, into which each mount or update copies the
 * bundle's props as already read, and calls the matching handler when a native event arrives.
 * `merge` needs parsed RawProps, since it reads them through `keys` and `at`. `dispatch` turns the
 * event name into a handler name, looks it up in that object, and calls it with an undefined
 * `this` and the payload converted to an object.
 */
#include "runtime/EventHandlers.h"

#include <cctype>

#include "js/CallWithUndefinedThis.h"
#include "js/Runtime.h"
#include "js/ThreadCheck.h"
#include "js/Values.h"
#include "runtime/DictionaryConversion.h"

namespace runtime {

void EventHandlers::merge(JSContextRef ctx, int tag, const RawProps& props) {
  js::assertOnJavaScriptThread();
  auto found = props_.find(tag);
  if (found == props_.end()) {
    // The object starts empty on a tag's first merge, so each later merge overwrites only the keys
    // it carries and keeps the others.
    found = props_.emplace(tag, js::ProtectedValue(ctx, JSObjectMake(ctx, nullptr, nullptr))).first;
  }
  JSObjectRef merged = found->second.object();
  for (const auto key : props.keys()) js::setProperty(ctx, merged, key, props.at(key)->jsValue());
}

void EventHandlers::dispatch(JSContextRef ctx, int tag, const std::string& eventName,
                             const foundation::Dictionary& payload) const {
  js::assertOnJavaScriptThread();
  auto found = props_.find(tag);
  if (found == props_.end() || eventName.empty()) return;
  std::string handlerName = "on" + eventName;
  // Capitalises the event name's first letter: "change" becomes "onChange". Index 2 exists because
  // an empty event name returned earlier.
  handlerName[2] = static_cast<char>(std::toupper(static_cast<unsigned char>(handlerName[2])));
  JSValueRef handler = js::getProperty(ctx, found->second.object(), handlerName);
  if (!JSValueIsObject(ctx, handler)) return;
  JSObjectRef function = JSValueToObject(ctx, handler, nullptr);
  if (!JSObjectIsFunction(ctx, function)) return;
  JSValueRef event = makeObject(ctx, payload);
  JSValueRef exception = nullptr;
  js::callWithUndefinedThis(ctx, function, std::span(&event, 1), &exception);
  // The exception is reported here, not rethrown, so the native side that raised the event is not
  // unwound.
  if (exception) js::reportException(ctx, "the " + handlerName + " handler of view " + std::to_string(tag), exception);
}

}  // namespace runtime
