#include "bridge/RuntimeState.h"

#include <memory>
#include <stdexcept>

#include "bridge/Dispatcher.h"
#include "js/HostFunction.h"
#include "js/JSStringHandle.h"
#include "js/Runtime.h"
#include "js/Values.h"

namespace bridge {

namespace {

// One runtime per JavaScript thread, so per-thread storage is per runtime.
thread_local std::unique_ptr<RuntimeState> state;
thread_local bool tornDown = false;

const MemberEntry* find(const std::vector<MemberEntry>& entries, const std::string& name) {
  for (const auto& entry : entries) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

void defineAccessor(JSContextRef ctx, JSObjectRef prototype, const std::string& name, const MemberEntry* getter,
                    const MemberEntry* setter) {
  JSObjectRef descriptor = js::makeObject(ctx);
  if (getter) js::setProperty(ctx, descriptor, "get", js::makeFunction(ctx, "get " + name, getter->call));
  if (setter) js::setProperty(ctx, descriptor, "set", js::makeFunction(ctx, "set " + name, setter->call));
  js::setProperty(ctx, descriptor, "configurable", JSValueMakeBoolean(ctx, true));
  JSObjectRef object = JSValueToObject(ctx, js::getProperty(ctx, JSContextGetGlobalObject(ctx), "Object"), nullptr);
  JSObjectRef defineProperty = JSValueToObject(ctx, js::getProperty(ctx, object, "defineProperty"), nullptr);
  JSValueRef arguments[] = {prototype, js::makeString(ctx, name), descriptor};
  JSObjectCallAsFunction(ctx, defineProperty, object, 3, arguments, nullptr);
}

}  // namespace

std::weak_ptr<Dispatcher> currentDispatcher() {
  return js::Runtime::current().jobQueue();
}

RuntimeState& RuntimeState::current() {
  if (!state) {
    if (tornDown) throw std::logic_error("the bridge runtime was used after the JavaScript runtime shut down");
    state = std::make_unique<RuntimeState>();
    js::Runtime::current().addTeardownHook([](JSContextRef ctx) {
      state->valueCache_.releaseAll(ctx);
      state.reset();
      tornDown = true;
    });
  }
  return *state;
}

JSObjectRef RuntimeState::prototypeFor(JSContextRef ctx, const MemberTable& table) {
  auto found = prototypes_.find(&table);
  if (found == prototypes_.end()) {
    JSObjectRef prototype = makePrototype(ctx, table);
    found = prototypes_.emplace(&table, js::ProtectedValue(ctx, prototype)).first;
  }
  return found->second.object();
}

JSObjectRef RuntimeState::makePrototype(JSContextRef ctx, const MemberTable& table) {
  JSObjectRef prototype = js::makeObject(ctx);
  if (table.parent()) JSObjectSetPrototype(ctx, prototype, prototypeFor(ctx, *table.parent()));
  for (const auto& method : table.methods()) {
    js::JSStringHandle name(method.name);
    JSObjectSetProperty(ctx, prototype, name.get(), js::makeFunction(ctx, method.name, method.call),
                        kJSPropertyAttributeDontEnum, nullptr);
  }
  for (const auto& getter : table.getters()) defineAccessor(ctx, prototype, getter.name, &getter, find(table.setters(), getter.name));
  for (const auto& setter : table.setters()) {
    if (!find(table.getters(), setter.name)) defineAccessor(ctx, prototype, setter.name, nullptr, &setter);
  }
  return prototype;
}

}  // namespace bridge
