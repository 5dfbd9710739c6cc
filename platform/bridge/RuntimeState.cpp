/*
 * Keeps one bridge state per JavaScript thread. The first `current()` call there makes it and
 * registers a teardown hook with that thread's runtime; the hook destroys it, and any later
 * `current()` throws. Prototypes are built from member tables on demand, each parent's first, and
 * cached by table address. Each method, getter and setter becomes an engine callback function, and
 * the state maps that function object back to its member entry. When the engine calls one,
 * `callMember` finds the entry through the current state and passes it the receiver and the
 * arguments.
 */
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
// Set by the teardown hook, so that a later `current()` throws instead of quietly making a second
// state for a runtime that has shut down.
thread_local bool tornDown = false;

const MemberEntry* find(const std::vector<MemberEntry>& entries, const std::string& name) {
  for (const auto& entry : entries) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// Every member function shares this one callback. The function object the engine passes in is the
// key that picks the member, and `memberOf` throws if `makeMemberFunction` did not make that
// object.
JSValueRef callMember(JSContextRef ctx, JSObjectRef function, JSObjectRef self, size_t count,
                      const JSValueRef arguments[], JSValueRef* exception) {
  return js::callGuarded(ctx, exception, [&] {
    return RuntimeState::current().memberOf(function).call(ctx, self, std::span<const JSValueRef>(arguments, count));
  });
}

}  // namespace

std::weak_ptr<Dispatcher> currentDispatcher() {
  return js::Runtime::current().jobQueue();
}

RuntimeState& RuntimeState::current() {
  if (!state) {
    if (tornDown) throw std::logic_error("the bridge runtime was used after the JavaScript runtime shut down");
    state = std::make_unique<RuntimeState>();
    // Releases the cache's engine values while the context still exists, then drops the state.
    // References kept elsewhere report released from then on.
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
    // Building a prototype recurses into `prototypeFor` for the parent, so the chain up to the
    // base table is made and cached before this entry.
    JSObjectRef prototype = makePrototype(ctx, table);
    found = prototypes_.emplace(&table, js::ProtectedValue(ctx, prototype)).first;
  }
  return found->second.object();
}

JSObjectRef RuntimeState::makePrototype(JSContextRef ctx, const MemberTable& table) {
  JSObjectRef prototype = js::makeObject(ctx);
  if (table.parent()) JSObjectSetPrototype(ctx, prototype, prototypeFor(ctx, *table.parent()));
  for (const auto& method : table.methods()) {
    js::Runtime::current().intrinsics().defineDataProperty(ctx, prototype, js::makeString(ctx, method.name),
                                                           makeMemberFunction(ctx, method.name, method),
                                                           kJSPropertyAttributeDontEnum);
  }
  // A name with both a getter and a setter gets one accessor holding both. The setter loop then
  // skips names a getter already covered, so each name is defined once.
  for (const auto& getter : table.getters()) defineAccessor(ctx, prototype, getter.name, &getter, find(table.setters(), getter.name));
  for (const auto& setter : table.setters()) {
    if (!find(table.getters(), setter.name)) defineAccessor(ctx, prototype, setter.name, nullptr, &setter);
  }
  return prototype;
}

JSObjectRef RuntimeState::makeMemberFunction(JSContextRef ctx, const std::string& name, const MemberEntry& member) {
  js::JSStringHandle handle(name);
  JSObjectRef function = JSObjectMakeFunctionWithCallback(ctx, handle.get(), callMember);
  // Uses insert_or_assign because a new function can land at the address of a collected one whose
  // entry is still there.
  members_.insert_or_assign(function, &member);
  return function;
}

void RuntimeState::defineAccessor(JSContextRef ctx, JSObjectRef prototype, const std::string& name,
                                  const MemberEntry* getter, const MemberEntry* setter) {
  // Inheriting nothing, the descriptor holds only the fields given here,
  // whatever the bundle put on Object.prototype ("value", "writable").
  JSObjectRef descriptor = js::makeObject(ctx);
  JSObjectSetPrototype(ctx, descriptor, JSValueMakeNull(ctx));
  if (getter) js::setProperty(ctx, descriptor, "get", makeMemberFunction(ctx, "get " + name, *getter));
  if (setter) js::setProperty(ctx, descriptor, "set", makeMemberFunction(ctx, "set " + name, *setter));
  js::setProperty(ctx, descriptor, "configurable", JSValueMakeBoolean(ctx, true));
  js::Runtime::current().intrinsics().defineProperty(ctx, prototype, js::makeString(ctx, name), descriptor);
}

}  // namespace bridge
