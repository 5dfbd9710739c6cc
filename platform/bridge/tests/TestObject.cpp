/*
 * Defines the test bridge objects' out-of-line members and registers each interface's methods,
 * getter and setter with the bridge's member table. It also provides two helpers that post bridge
 * setup to the runtime's thread and block the caller until that work has run. The registration
 * makes these members callable from JavaScript through wrapped objects.
 */
#include "TestObject.h"

#include <future>
#include <stdexcept>

#include "bridge/HostBridge.h"
#include "bridge/Members.h"
#include "bridge/NativeState.h"
#include "js/Values.h"

namespace bridgetest {

void TestSpec::registerMethods() {
  // Registers the base's members first, then adds this interface's members.
  BridgeObject::registerMethods();
  registerMembers<TestSpec>([](bridge::MemberTable& table) {
    table.addMethod(bridge::method<TestSpec>("echo", &TestSpec::echo));
    table.addMethod(bridge::method<TestSpec>("describeFlag", &TestSpec::describeFlag));
    table.addMethod(bridge::method<TestSpec>("reversed", &TestSpec::reversed));
    table.addMethod(bridge::method<TestSpec>("nullable", &TestSpec::nullable));
    table.addMethod(bridge::method<TestSpec>("fail", &TestSpec::fail));
    table.addMethod(bridge::method<TestSpec>("text", &TestSpec::text));
    table.addMethod(bridge::method<TestSpec>("nothing", &TestSpec::nothing));
    // The getter and the setter share the name "label", so one property both reads and writes.
    table.addGetter(bridge::getter<TestSpec>("label", &TestSpec::getLabel));
    table.addSetter(bridge::setter<TestSpec>("label", &TestSpec::setLabel));
  });
}

std::string TestObject::describeFlag(std::optional<bool> flag) {
  // An empty optional gives "absent"; a present flag gives "true" or "false".
  if (!flag) return "absent";
  return *flag ? "true" : "false";
}

std::vector<std::string> TestObject::reversed(const std::vector<std::string>& items) {
  // Copies the input through reverse iterators, so {"a","b","c"} gives {"c","b","a"} and an empty
  // vector gives an empty one.
  return {items.rbegin(), items.rend()};
}

NullableText TestObject::nullable(const std::optional<NullableText>& value) {
  // Only an absent argument becomes "absent"; a present value, NullMarker included, is returned
  // unchanged.
  if (!value) return std::string("absent");
  return *value;
}

void TestObject::fail(const std::string& how) {
  // The int is not a std::exception, so it exercises a path different from the runtime_error
  // below, whose message is the text passed in.
  if (how == "int") throw 7;
  throw std::runtime_error(how);
}

void OtherSpec::registerMethods() {
  // Only `echo` is registered for this interface.
  BridgeObject::registerMethods();
  registerMembers<OtherSpec>(
      [](bridge::MemberTable& table) { table.addMethod(bridge::method<OtherSpec>("echo", &OtherSpec::echo)); });
}

void installHostBridge(js::Runtime& runtime) {
  std::promise<void> done;
  // The lambda captures `done` and `runtime` by reference, which holds only because this function
  // waits below until the lambda has run.
  runtime.post([&](JSContextRef ctx) {
    bridge::installHostBridge(runtime, ctx, runtime.hostObject());
    done.set_value();
  });
  done.get_future().wait();
}

void expose(js::Runtime& runtime, const std::string& name, std::shared_ptr<bridge::BridgeObject> object) {
  std::promise<void> done;
  runtime.post([&](JSContextRef ctx) {
    // Sets the wrapped object as a property of the global object, so scripts reach it by `name`.
    js::setProperty(ctx, JSContextGetGlobalObject(ctx), name, bridge::wrap(ctx, object));
    done.set_value();
  });
  done.get_future().wait();
}

}  // namespace bridgetest
