#include "bridge/NativeState.h"

#include "bridge/RuntimeState.h"

// Exported by the engine's library: tells the collector how much memory an
// object keeps outside the engine's heap.
extern "C" JS_EXPORT void JSReportExtraMemoryCost(JSContextRef ctx, size_t size);

namespace bridge {

namespace {

using Holder = std::shared_ptr<BridgeObject>;

void finalize(JSObjectRef object) {
  delete static_cast<Holder*>(JSObjectGetPrivate(object));
}

JSClassRef bridgeObjectClass() {
  static JSClassRef cls = [] {
    JSClassDefinition definition = kJSClassDefinitionEmpty;
    definition.className = "BridgeObject";
    definition.finalize = finalize;
    return JSClassCreate(&definition);
  }();
  return cls;
}

}  // namespace

JSObjectRef wrap(JSContextRef ctx, const std::shared_ptr<BridgeObject>& object) {
  object->registerMethods();
  JSObjectRef prototype = RuntimeState::current().prototypeFor(ctx, object->memberTable());
  JSObjectRef wrapper = JSObjectMake(ctx, bridgeObjectClass(), new Holder(object));
  JSObjectSetPrototype(ctx, wrapper, prototype);
  if (const size_t extra = object->externalMemorySize(); extra > 0) JSReportExtraMemoryCost(ctx, extra);
  return wrapper;
}

const std::shared_ptr<BridgeObject>* nativeStateOf(JSContextRef ctx, JSValueRef value) {
  if (!JSValueIsObjectOfClass(ctx, value, bridgeObjectClass())) return nullptr;
  return static_cast<const Holder*>(JSObjectGetPrivate(JSValueToObject(ctx, value, nullptr)));
}

}  // namespace bridge
