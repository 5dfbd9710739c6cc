#include "js/HostFunction.h"

#include "js/PrivateData.h"
#include "js/Runtime.h"
#include "js/ThreadCheck.h"

namespace js {

namespace {

struct HostFunctionData final : PrivateData {
  explicit HostFunctionData(HostCallable callable) : body(std::move(callable)) {}
  HostCallable body;
};

// Only objects of the host function class reach its call hook, and they all
// hold a HostFunctionData.
HostCallable& callableOf(JSObjectRef function) {
  return static_cast<HostFunctionData*>(privateDataOf(function))->body;
}

JSValueRef callAsFunction(JSContextRef ctx, JSObjectRef function, JSObjectRef self, size_t count,
                          const JSValueRef arguments[], JSValueRef* exception) {
  return callGuarded(ctx, exception,
                     [&] { return callableOf(function)(ctx, self, std::span<const JSValueRef>(arguments, count)); });
}

JSClassRef hostFunctionClass() {
  static JSClassRef cls = [] {
    JSClassDefinition definition = kJSClassDefinitionEmpty;
    definition.className = "Function";
    definition.callAsFunction = callAsFunction;
    definition.finalize = finalizePrivateData;
    return JSClassCreate(&definition);
  }();
  return cls;
}

}  // namespace

JSObjectRef makeFunction(JSContextRef ctx, std::string_view name, HostCallable body) {
  assertOnJavaScriptThread();
  JSObjectRef function = JSObjectMake(ctx, hostFunctionClass(), new HostFunctionData(std::move(body)));
  // Give it the look of a real function: its own read-only name, and
  // Function.prototype as it was at start.
  const Intrinsics& intrinsics = Runtime::current().intrinsics();
  intrinsics.defineDataProperty(ctx, function, makeString(ctx, "name"), makeString(ctx, name),
                                kJSPropertyAttributeReadOnly | kJSPropertyAttributeDontEnum);
  JSObjectSetPrototype(ctx, function, intrinsics.functionPrototype());
  return function;
}

}  // namespace js
