/*
 * Turns a platform dictionary into a new plain JavaScript object, one property per entry, choosing
 * the JavaScript value by the alternative each entry holds. Texts, numbers and Booleans keep their
 * kind, and URLs become their absolute string.
 */
#include "runtime/DictionaryConversion.h"

#include <type_traits>

#include "js/ThreadCheck.h"
#include "js/Values.h"

namespace runtime {

JSObjectRef makeObject(JSContextRef ctx, const foundation::Dictionary& dictionary) {
  js::assertOnJavaScriptThread();
  JSObjectRef object = JSObjectMake(ctx, nullptr, nullptr);
  for (const auto& [key, value] : dictionary) {
    // The decayed type picks the one branch that applies, so each entry becomes exactly one value.
    JSValueRef converted = std::visit(
        [ctx](const auto& v) -> JSValueRef {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::string>) return js::makeString(ctx, v);
          if constexpr (std::is_same_v<T, double>) return JSValueMakeNumber(ctx, v);
          if constexpr (std::is_same_v<T, bool>) return JSValueMakeBoolean(ctx, v);
          // The bundle sees a URL as a string, not an object.
          if constexpr (std::is_same_v<T, foundation::URL>) return js::makeString(ctx, v.absoluteString());
        },
        value);
    js::setProperty(ctx, object, key, converted);
  }
  return object;
}

}  // namespace runtime
