#include "bridge/NativeState.h"

#include <typeinfo>

#include "bridge/RuntimeState.h"
#include "js/PrivateData.h"
#include "js/ThreadCheck.h"

// Exported by the engine's library: tells the collector how much memory an
// object keeps outside the engine's heap.
extern "C" JS_EXPORT void JSReportExtraMemoryCost(JSContextRef ctx, size_t size);

namespace bridge {

namespace {

struct NativeStateData final : js::PrivateData {
  explicit NativeStateData(std::shared_ptr<BridgeObject> native) : object(std::move(native)) {}
  std::shared_ptr<BridgeObject> object;
};

JSClassRef bridgeObjectClass() {
  static JSClassRef cls = [] {
    JSClassDefinition definition = kJSClassDefinitionEmpty;
    definition.className = "BridgeObject";
    definition.finalize = js::finalizePrivateData;
    return JSClassCreate(&definition);
  }();
  return cls;
}

}  // namespace

JSObjectRef wrap(JSContextRef ctx, const std::shared_ptr<BridgeObject>& object) {
  js::assertOnJavaScriptThread();
  object->registerMethods();
  JSObjectRef prototype = RuntimeState::current().prototypeFor(ctx, object->memberTable());
  JSObjectRef wrapper = JSObjectMake(ctx, bridgeObjectClass(), new NativeStateData(object));
  JSObjectSetPrototype(ctx, wrapper, prototype);
  if (const size_t extra = object->externalMemorySize(); extra > 0) JSReportExtraMemoryCost(ctx, extra);
  return wrapper;
}

const std::shared_ptr<BridgeObject>* nativeStateOf(JSObjectRef object) {
  js::PrivateData* data = object ? js::privateDataOf(object) : nullptr;
  // The class is final, so comparing the type is the whole test.
  if (!data || typeid(*data) != typeid(NativeStateData)) return nullptr;
  return &static_cast<NativeStateData*>(data)->object;
}

const std::shared_ptr<BridgeObject>* nativeStateOf(JSContextRef ctx, JSValueRef value) {
  if (!JSValueIsObject(ctx, value)) return nullptr;
  // The engine's object and value references are one opaque type.
  return nativeStateOf(const_cast<JSObjectRef>(value));
}

}  // namespace bridge
