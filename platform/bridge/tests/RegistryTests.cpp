// The registry of named constructors and `host.bridge`, and the release of
// native objects that JavaScript held.

#include <gtest/gtest.h>

#include "TestObject.h"
#include "bridge/BridgeObjectRegistry.h"
#include "testsupport/JSEvaluation.h"

namespace {

using testsupport::evaluate;

// Counts only the calls of the first constructor registered under "RegistryTest"; tests read it
// before and after, so calls made by other tests do not matter.
int constructed = 0;

void registerTestConstructors() {
  // The static local's initializer runs once per process, even though several tests call this
  // function.
  static const bool once = [] {
    auto& registry = bridge::BridgeObjectRegistry::shared();
    registry.registerConstructor("RegistryTest", [] {
      ++constructed;
      return std::make_shared<bridgetest::TestObject>();
    });
    // A second registration under a present name is dropped.
    registry.registerConstructor("RegistryTest", [] { return std::make_shared<bridgetest::OtherObject>(); });
    registry.registerConstructor("RegistryOther", [] { return std::make_shared<bridgetest::OtherObject>(); });
    return true;
  }();
  (void)once;
}

// Names are matched exactly: a different letter case is neither found nor created.
TEST(BridgeObjectRegistry, KeepsTheFirstConstructorAndCreatesByExactName) {
  registerTestConstructors();
  auto& registry = bridge::BridgeObjectRegistry::shared();
  EXPECT_TRUE(registry.hasObject("RegistryTest"));
  EXPECT_FALSE(registry.hasObject("registrytest"));
  auto names = registry.objectNames();
  // The dropped second registration adds no second entry to the list of names.
  EXPECT_EQ(std::count(names.begin(), names.end(), "RegistryTest"), 1);
  const int before = constructed;
  // Each creation calls the constructor again, so two creations raise the count by exactly 2 and
  // give two distinct objects.
  auto first = registry.createObject("RegistryTest");
  auto second = registry.createObject("RegistryTest");
  EXPECT_EQ(constructed, before + 2);
  EXPECT_NE(first, second);
  // The object is a TestObject rather than an OtherObject, so the first registration won.
  EXPECT_NE(std::dynamic_pointer_cast<bridgetest::TestObject>(first), nullptr);
  EXPECT_THROW(registry.createObject("RegistryTEST"), std::invalid_argument);
}

TEST(HostBridge, CreatesObjectsByNameForTheBundle) {
  registerTestConstructors();
  js::Runtime runtime;
  bridgetest::installHostBridge(runtime);
  // `one.name` is TestSpec's kObjectName, and `equals` is false because each call made a new
  // native object.
  EXPECT_EQ(evaluate(runtime, R"(
    const one = host.bridge.createObject("RegistryTest");
    const two = host.bridge.createObject("RegistryTest");
    [one.name, one.echo("hi"), one.equals(two), one === two,
     host.bridge.hasObject("RegistryTest"), host.bridge.hasObject("RegistryOther"), host.bridge.hasObject("nothing"),
     host.bridge.objectNames().includes("RegistryOther")]
  )"),
            R"(["Test","hi",false,false,true,true,false,true])");
  EXPECT_EQ(evaluate(runtime, "try { host.bridge.createObject('Missing') } catch (e) { [e instanceof Error, e.message] }"),
            R"([true,"No bridge object is registered under the name \"Missing\""])");
  // Calling with no argument fails on the argument's type, before any name is looked up.
  EXPECT_EQ(evaluate(runtime, "try { host.bridge.createObject() } catch (e) { e.message }"),
            R"("undefined is not a string")");
}

// Once the local pointer is reset, only the runtime's wrapper keeps the object alive; ending the
// runtime at the block's close must release it.
TEST(NativeState, IsReleasedWithTheEngineObjects) {
  auto object = std::make_shared<bridgetest::TestObject>();
  std::weak_ptr<bridgetest::TestObject> watched = object;
  {
    js::Runtime runtime;
    bridgetest::expose(runtime, "held", object);
    object.reset();
    EXPECT_EQ(evaluate(runtime, "held.echo('still held')"), "\"still held\"");
    EXPECT_FALSE(watched.expired());
  }
  EXPECT_TRUE(watched.expired());
}

}  // namespace
