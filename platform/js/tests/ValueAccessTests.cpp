// Strict value accesses, object and array creation, cached property names,
// promises handed to C++, and the repair of ill-formed UTF-8.

#include <gtest/gtest.h>

#include <future>

#include "js/Access.h"
#include "js/HostFunction.h"
#include "js/PropertyNames.h"
#include "js/Promise.h"
#include "js/Runtime.h"
#include "js/UTF8.h"
#include "js/Values.h"
#include "testsupport/JSEvaluation.h"

namespace {

// Runs `body` on the JavaScript thread and waits for it.
template <class Body>
auto onJSThread(js::Runtime& runtime, Body body) {
  std::promise<decltype(body(JSContextRef{}))> result;
  runtime.post([&](JSContextRef ctx) { result.set_value(body(ctx)); });
  return result.get_future().get();
}

JSValueRef evaluateHere(JSContextRef ctx, const char* script) {
  return JSEvaluateScript(ctx, js::JSStringHandle(script).get(), nullptr, nullptr, 1, nullptr);
}

TEST(StrictAccess, TakesOnlyTheKindAskedForAndFailsWithATypeError) {
  js::Runtime runtime;
  struct Case {
    const char* value;
    const char* access;
    std::string outcome;
  };
  const Case cases[] = {
      {"'text'", "string", "text"},
      {"'a\\0b'", "string", std::string("a\0b", 3)},
      {"5", "string", "TypeError: 5 is not a string"},
      {"null", "string", "TypeError: null is not a string"},
      {"undefined", "string", "TypeError: undefined is not a string"},
      {"true", "boolean", "true"},
      {"1", "boolean", "TypeError: 1 is not a boolean"},
      {"'true'", "boolean", "TypeError: true is not a boolean"},
      {"null", "boolean", "TypeError: null is not a boolean"},
      {"({})", "object", "object"},
      {"'x'", "object", "TypeError: x is not an object"},
      {"[1, 2]", "array", "array"},
      {"({length: 0})", "array", "TypeError: [object Object] is not an array"},
      {"(() => 1)", "function", "function"},
      {"({})", "function", "TypeError: [object Object] is not a function"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " as " + c.access);
    const std::string outcome = onJSThread(runtime, [&](JSContextRef ctx) -> std::string {
      JSValueRef value = evaluateHere(ctx, c.value);
      const std::string access = c.access;
      try {
        if (access == "string") return js::asString(ctx, value);
        if (access == "boolean") return js::asBoolean(ctx, value) ? "true" : "false";
        JSObjectRef object = js::asObject(ctx, value);
        if (access == "array") return js::asArray(ctx, object) ? "array" : "";
        if (access == "function") return js::asFunction(ctx, object) ? "function" : "";
        return "object";
      } catch (const js::Exception& failure) {
        return (failure.kind() == js::ErrorKind::TypeError ? "TypeError: " : "Error: ") + std::string(failure.what());
      }
    });
    EXPECT_EQ(outcome, c.outcome);
  }
}

TEST(Values, ObjectsKeepKeyOrderAndArraysAreMadeAtTheirLength) {
  js::Runtime runtime;
  onJSThread(runtime, [](JSContextRef ctx) {
    JSObjectRef object = js::makeObject(ctx);
    js::setProperty(ctx, object, js::propertyName("zeta"), js::makeString(ctx, "z"));
    js::setProperty(ctx, object, js::propertyName("alpha"), JSValueMakeUndefined(ctx));
    JSValueRef elements[] = {js::makeString(ctx, "x"), JSValueMakeNull(ctx)};
    js::setProperty(ctx, object, js::propertyName("list"), js::makeArray(ctx, elements));
    js::setProperty(ctx, JSContextGetGlobalObject(ctx), "made", object);
    return 0;
  });
  EXPECT_EQ(testsupport::evaluate(runtime, "[Object.keys(made), JSON.stringify(made), 'alpha' in made, made.list.length]"),
            R"([["zeta","alpha","list"],"{\"zeta\":\"z\",\"list\":[\"x\",null]}",true,2])");
  EXPECT_TRUE(onJSThread(runtime, [](JSContextRef) { return js::propertyName("zeta") == js::propertyName("zeta"); }));
  EXPECT_TRUE(onJSThread(runtime, [](JSContextRef ctx) {
    JSObjectRef array = js::asObject(ctx, evaluateHere(ctx, "['a', 'b', 'c']"));
    return js::arrayLength(ctx, array) == 3 && js::asString(ctx, js::elementAt(ctx, array, 2)) == "c";
  }));
}

TEST(Promise, AnExecutorReceivesTheFunctionsThatSettleANewPromise) {
  js::Runtime runtime;
  std::shared_ptr<js::ProtectedValue> resolve;
  onJSThread(runtime, [&](JSContextRef ctx) {
    JSObjectRef promise = js::makePromise(ctx, [&](JSObjectRef resolveFunction, JSObjectRef) {
      resolve = std::make_shared<js::ProtectedValue>(ctx, resolveFunction);
    });
    js::setProperty(ctx, JSContextGetGlobalObject(ctx), "made", promise);
    return 0;
  });
  testsupport::evaluate(runtime, "globalThis.seen = 'pending'; made.then((v) => { seen = v; })");
  EXPECT_EQ(testsupport::evaluate(runtime, "seen"), "\"pending\"");
  onJSThread(runtime, [&](JSContextRef ctx) {
    JSValueRef value = js::makeString(ctx, "settled");
    JSObjectCallAsFunction(ctx, resolve->object(), nullptr, 1, &value, nullptr);
    resolve.reset();
    return 0;
  });
  EXPECT_EQ(testsupport::evaluate(runtime, "seen"), "\"settled\"");
}

TEST(UTF8, EveryMaximalIllFormedSubsequenceBecomesOneReplacementCharacter) {
  const std::string r = "\xEF\xBF\xBD";
  struct Case {
    std::string input;
    std::string expected;
  };
  // The Unicode standard's examples of U+FFFD substitution (chapter 3).
  const Case cases[] = {
      {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64", "a" + r + r + r + "b" + r + "c" + r + r + "d"},
      {"\xC0\xAF\xE0\x80\xBF\xF0\x81\x82\x41", r + r + r + r + r + r + r + r + "A"},
      {"\xED\xA0\x80\xED\xBF\xBF\xED\xAF\x41", r + r + r + r + r + r + r + r + "A"},
      {"\xF4\x91\x92\x93\xFF\x41\x80\xBF\x42", r + r + r + r + r + "A" + r + r + "B"},
      {"\xE1\x80\xE2\xF0\x91\x92\xF1\xBF\x41", r + r + r + r + "A"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"caf\xC3\xA9 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xF0\x9F\x98\x80"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(js::wellFormedUTF8(c.input), c.expected);
}

}  // namespace
