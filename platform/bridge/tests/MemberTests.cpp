// Bridge objects seen from JavaScript: member tables, argument counts,
// conversions, failure texts, `this` checks, equality and text forms.

#include <gtest/gtest.h>

#include <chrono>

#include "TestObject.h"
#include "bridge/MemberTable.h"
#include "bridge/Members.h"
#include "testsupport/JSEvaluation.h"

namespace {

using testsupport::evaluate;

// Exposes two objects of the test interface and one of another. `object` stays in the fixture so
// tests can check the native side of `a`.
class BridgeMembers : public ::testing::Test {
 protected:
  void SetUp() override {
    bridgetest::installHostBridge(runtime);
    bridgetest::expose(runtime, "a", object);
    bridgetest::expose(runtime, "b", std::make_shared<bridgetest::TestObject>());
    bridgetest::expose(runtime, "other", std::make_shared<bridgetest::OtherObject>());
  }

  js::Runtime runtime;
  std::shared_ptr<bridgetest::TestObject> object = std::make_shared<bridgetest::TestObject>();
};

TEST_F(BridgeMembers, OneTableChainedToTheBaseServesEveryObjectOfAnInterface) {
  const auto& table = bridge::MemberTable::of<bridgetest::TestSpec>();
  EXPECT_EQ(table.parent(), &bridge::MemberTable::base());
  EXPECT_EQ(table.methods().size(), 7u);
  EXPECT_EQ(table.getters().size(), 1u);
  // Objects of one interface share a prototype, and objects of another interface get their own.
  // The base members (dispose, equals, name, toString) sit one level up, on the base prototype.
  EXPECT_EQ(evaluate(runtime, "Object.getPrototypeOf(a) === Object.getPrototypeOf(b)"), "true");
  EXPECT_EQ(evaluate(runtime, "Object.getPrototypeOf(a) === Object.getPrototypeOf(other)"), "false");
  EXPECT_EQ(evaluate(runtime, "Object.getOwnPropertyNames(Object.getPrototypeOf(Object.getPrototypeOf(a))).sort()"),
            R"(["dispose","equals","name","toString"])");
  // `name` answers each interface's own name. Every member lives on a prototype, so
  // `Object.keys(a)` is empty.
  EXPECT_EQ(evaluate(runtime, "[a.name, other.name, typeof a.echo, Object.keys(a).length]"),
            R"(["Test","Other","function",0])");
  // A third object finds the table filled and adds nothing.
  bridgetest::expose(runtime, "c", std::make_shared<bridgetest::TestObject>());
  EXPECT_EQ(table.methods().size(), 7u);
}

TEST_F(BridgeMembers, CallsConvertArgumentsAndResults) {
  // Strings keep non-ASCII characters and an embedded NUL: 'a\0b' comes back with length 3.
  EXPECT_EQ(evaluate(runtime, "a.echo('h\\u00e9llo')"), "\"h\u00e9llo\"");
  EXPECT_EQ(evaluate(runtime, "a.echo('a\\0b').length"), "3");
  // An optional boolean treats a missing argument and undefined alike, as absent.
  EXPECT_EQ(evaluate(runtime, "[a.describeFlag(), a.describeFlag(undefined), a.describeFlag(true), a.describeFlag(false)]"),
            R"(["absent","absent","true","false"])");
  // A Proxy wrapping an array is accepted and read like the array.
  EXPECT_EQ(evaluate(runtime, "[a.reversed([]), a.reversed(['x', 'y', 'z']), a.reversed(new Proxy(['p', 'q'], {}))]"),
            R"([[],["z","y","x"],["q","p"]])");
  // For nullable, a missing argument is absent, while null is a value of its own, so the two
  // answer differently.
  EXPECT_EQ(evaluate(runtime, "[a.nullable(), a.nullable(null), a.nullable('t')]"), R"(["absent",null,"t"])");
  // The setter reaches only the native object behind `a`; `b` keeps its initial label.
  EXPECT_EQ(evaluate(runtime, "a.label = 'changed'; [a.label, b.label]"), R"(["changed","initial"])");
  EXPECT_EQ(object->getLabel(), "changed");
}

TEST_F(BridgeMembers, ArgumentCountsAreCheckedBeforeAnythingIsConverted) {
  // Accessors are labelled without (...). Calling them through their descriptor functions checks
  // their argument counts too.
  const std::pair<const char*, const char*> cases[] = {
      {"a.echo()", "`Test.echo(...)` expected 1 arguments, but received 0!"},
      {"a.echo(1, 2)", "`Test.echo(...)` expected 1 arguments, but received 2!"},
      {"a.describeFlag(1, 2)", "`Test.describeFlag(...)` expected between 0 and 1 arguments, but received 2!"},
      {"a.text(1)", "`Test.text(...)` expected 0 arguments, but received 1!"},
      {"a.equals()", "`Test.equals(...)` expected 1 arguments, but received 0!"},
      {"Object.getOwnPropertyDescriptor(Object.getPrototypeOf(a), 'label').set.call(a)",
       "`Test.label` expected 1 arguments, but received 0!"},
      {"Object.getOwnPropertyDescriptor(Object.getPrototypeOf(a), 'label').get.call(a, 1)",
       "`Test.label` expected 0 arguments, but received 1!"},
  };
  // Each wrong count gives an Error naming the call and the accepted range; an optional last
  // parameter makes the range 'between 0 and 1'. a.echo(1, 2) fails on the count, not on
  // converting 1 to a string.
  for (const auto& [call, message] : cases) {
    SCOPED_TRACE(call);
    EXPECT_EQ(evaluate(runtime, std::string("try { ") + call + "; 'no error' } catch (e) { [e instanceof Error, e.message] }"),
              std::string("[true,\"") + message + "\"]");
  }
}

TEST_F(BridgeMembers, FailuresCarryTheCallLabel) {
  // `sparse` makes an array of its arguments with the largest array length, 2 ** 32 - 1. `endless`
  // is a Proxy holding one element that claims a length of 1e300.
  evaluate(runtime, R"(
    globalThis.sparse = (...first) => Object.assign(first, {length: 2 ** 32 - 1});
    globalThis.endless = new Proxy(["a"], {get: (target, key) => key === "length" ? 1e300 : Reflect.get(target, key)});
  )");
  // The variant failure names its alternatives by raw run-time type name, as rawTypeName gives it.
  const std::string variant = " to any type in variant<" + bridge::rawTypeName<bridge::NullMarker>() + ", " +
                              bridge::rawTypeName<std::string>() + ">!";
  // Failure texts quote strings and cut them to 100 characters plus an ellipsis, so the million
  // x's show as 100 x's. For nullable(sparse(1)), the array's text form is '1' followed by commas,
  // cut after '1' and 99 commas. `reversed` fails on the first element that is not a string:
  // element 0 of sparse(), and element 1 of endless.
  const std::pair<std::string, std::string> cases[] = {
      {"a.echo(5)", "Test.echo(...): 5 is not a string"},
      {"a.echo(null)", "Test.echo(...): null is not a string"},
      {"a.echo(sparse())", "Test.echo(...): an array is not a string"},
      {"a.echo(endless)", "Test.echo(...): an array is not a string"},
      {"a.describeFlag(null)", "Test.describeFlag(...): null is not a boolean"},
      {"a.describeFlag('true')", R"(Test.describeFlag(...): \"true\" is not a boolean)"},
      {"a.describeFlag('x'.repeat(1e6))",
       R"(Test.describeFlag(...): \")" + std::string(100, 'x') + "\u2026" + R"(\" is not a boolean)"},
      {"a.reversed('x')", R"(Test.reversed(...): \"x\" is not an object)"},
      {"a.reversed({})", "Test.reversed(...): an object is not an array"},
      {"a.reversed(['x', 2])", "Test.reversed(...): 2 is not a string"},
      {"a.reversed(sparse())", "Test.reversed(...): undefined is not a string"},
      // Read element by element: nothing is set aside for the length first.
      {"a.reversed(endless)", "Test.reversed(...): undefined is not a string"},
      {"a.label = 3", "Test.label: 3 is not a string"},
      {"a.fail('broken')", "Test.fail(...): broken"},
      {"a.fail('int')", "`Test.fail(...)` threw an unknown i error."},
      {"a.nullable(5)", R"(Test.nullable(...): Cannot convert \"5\")" + variant},
      {"a.nullable(sparse(1))",
       R"(Test.nullable(...): Cannot convert \"1)" + std::string(99, ',') + "\u2026\\\"" + variant},
  };
  for (const auto& [call, message] : cases) {
    SCOPED_TRACE(call);
    // A failure over a huge claimed length must come within ten seconds. So its message cannot
    // depend on visiting every element.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(evaluate(runtime, "try { " + call + "; 'no error' } catch (e) { e.message }"), "\"" + message + "\"");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << "the failure took too long";
  }
}

TEST_F(BridgeMembers, ExceptionsOfTheBundlesOwnCodeReachItUnchanged) {
  evaluate(runtime, "globalThis.marker = new Error('from the bundle')");
  // A value thrown by the bundle's own proxy traps, getters or toString while an argument is
  // converted must reach the caller as the same object, not wrapped in a bridge failure.
  const char* calls[] = {
      "a.reversed(new Proxy(['x'], {get() { throw marker; }}))",
      "a.reversed(Object.defineProperty(['x', 'y'], 1, {get() { throw marker; }}))",
      "a.nullable({toString() { throw marker; }})",
      "a.nullable([{toString() { throw marker; }}])",
  };
  for (const char* call : calls) {
    SCOPED_TRACE(call);
    EXPECT_EQ(evaluate(runtime, std::string("try { ") + call + "; 'no error' } catch (e) { e === marker }"), "true");
  }
}

TEST_F(BridgeMembers, MembersTakenOffTheObjectRefuseAnyOtherThisNamingTheInterface) {
  // A member called on a receiver that is not a native object of its interface throws a TypeError
  // naming that interface. A plain object, undefined, an object of another interface, a host
  // function and an object inheriting from `a` all count as such receivers. Base members name
  // BridgeObject.
  const std::string echo = "Test.echo(...) was called on a value that is not a native Test object";
  const std::pair<const char*, std::string> cases[] = {
      {"a.echo.call({}, 'x')", echo},
      {"a.echo.call(undefined, 'x')", echo},
      {"a.echo.call(other, 'x')", echo},
      {"a.echo.call(host.bridge.createObject, 'x')", echo},
      {"a.echo.call(Object.create(a), 'x')", echo},
      {"Object.getPrototypeOf(a).label", "Test.label was called on a value that is not a native Test object"},
      {"a.equals.call({}, a)",
       "BridgeObject.equals(...) was called on a value that is not a native BridgeObject object"},
  };
  for (const auto& [call, message] : cases) {
    SCOPED_TRACE(call);
    EXPECT_EQ(evaluate(runtime, std::string("try { ") + call +
                                    "; 'no error' } catch (e) { [e instanceof TypeError, e.message] }"),
              "[true,\"" + message + "\"]");
  }
  // `other` answers echo with its own member from its own prototype, so its own calls still work.
  EXPECT_EQ(evaluate(runtime, "other.echo('x')"), "\"other x\"");
}

TEST_F(BridgeMembers, EqualityIsIdentityAndTheTextFormNamesTheObject) {
  // Exposing the same native object again gives a second JavaScript wrapper. equals compares the
  // native objects, so it is true even though === is false.
  bridgetest::expose(runtime, "a2", object);
  EXPECT_EQ(evaluate(runtime, "[a.equals(a), a.equals(a2), a === a2, a.equals(b), a.equals(other), a.equals(null), "
                              "a.equals(undefined)]"),
            "[true,true,false,false,false,false,false]");
  // A non-null argument that is not a bridge object fails conversion, while null and undefined
  // only compare unequal.
  EXPECT_EQ(evaluate(runtime, "try { a.equals({}) } catch (e) { e.message }"),
            R"("Test.equals(...): an object is not a native BridgeObject object")");
  EXPECT_EQ(evaluate(runtime, "[String(a), a.toString(), `${other}`]"),
            R"(["[BridgeObject Test]","[BridgeObject Test]","[BridgeObject Other]"])");
  // dispose does not stop later calls on the object.
  EXPECT_EQ(evaluate(runtime, "a.dispose(); a.echo('after dispose')"), "\"after dispose\"");
}

TEST(MemberTable, RefusesASecondMemberOfOneName) {
  struct Tag;
  // The local tag type keys a table of its own for this test.
  auto& table = bridge::MemberTable::of<Tag>();
  auto entry = [](const char* name) { return bridge::MemberEntry{{}, 0, name}; };
  table.addMethod(entry("run"));
  table.addGetter(entry("value"));
  // A getter and a setter may share a name, but a setter alone still claims its name against
  // methods.
  table.addSetter(entry("value"));
  table.addSetter(entry("onlySet"));
  // Answers the runtime_error text an add throws, or "accepted".
  auto failure = [](const std::function<void()>& add) {
    try {
      add();
    } catch (const std::runtime_error& error) {
      return std::string(error.what());
    }
    return std::string("accepted");
  };
  EXPECT_EQ(failure([&] { table.addMethod(entry("run")); }),
            "Cannot add Hybrid Method \"run\" - a method with that name already exists!");
  EXPECT_EQ(failure([&] { table.addMethod(entry("value")); }),
            "Cannot add Hybrid Method \"value\" - a property with that name already exists!");
  EXPECT_EQ(failure([&] { table.addMethod(entry("onlySet")); }),
            "Cannot add Hybrid Method \"onlySet\" - a property with that name already exists!");
  EXPECT_EQ(failure([&] { table.addGetter(entry("value")); }),
            "Cannot add Hybrid Property Getter \"value\" - a getter with that name already exists!");
  EXPECT_EQ(failure([&] { table.addGetter(entry("run")); }),
            "Cannot add Hybrid Property Getter \"run\" - a method with that name already exists!");
  EXPECT_EQ(failure([&] { table.addSetter(entry("value")); }),
            "Cannot add Hybrid Property Setter \"value\" - a setter with that name already exists!");
  EXPECT_EQ(failure([&] { table.addSetter(entry("run")); }),
            "Cannot add Hybrid Property Setter \"run\" - a method with that name already exists!");
  int fills = 0;
  // fillOnce is expected not to run its filler for this table, which already holds members.
  table.fillOnce([&](bridge::MemberTable&) { ++fills; });
  EXPECT_EQ(fills, 0);
}

}  // namespace
