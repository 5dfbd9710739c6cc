// Strict value accesses, checked reads, bounded descriptions of values,
// object and array creation, cached property names, promises handed to C++,
// the repair of ill-formed UTF-8, and long texts converted in pieces.

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <mutex>

#include "js/Access.h"
#include "js/HostFunction.h"
#include "js/PropertyNames.h"
#include "js/Promise.h"
#include "js/Runtime.h"
#include "js/TextAssembly.h"
#include "js/TextConversion.h"
#include "js/UTF8.h"
#include "js/ValueDescription.h"
#include "js/Values.h"
#include "testsupport/JSEvaluation.h"

namespace {

// Runs `body` on the JavaScript thread and waits for it.
template <class Body>
auto onJSThread(js::Runtime& runtime, Body body) {
  // The promise's type is body's return type, taken in an unevaluated call. set_value(body(ctx))
  // cannot take a void result, so bodies that have nothing to return return 0.
  std::promise<decltype(body(JSContextRef{}))> result;
  // Capturing by reference holds because get() blocks until the job has set the value.
  runtime.post([&](JSContextRef ctx) { result.set_value(body(ctx)); });
  return result.get_future().get();
}

JSValueRef evaluateHere(JSContextRef ctx, const char* script) {
  return JSEvaluateScript(ctx, js::JSStringHandle(script).get(), nullptr, nullptr, 1, nullptr);
}

// For example, repeated("\xC3\xA9", 41) yields 82 bytes.
std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(StrictAccess, TakesOnlyTheKindAskedForAndFailsWithATypeError) {
  js::Runtime runtime;
  struct Case {
    const char* value;
    const char* access;
    std::string outcome;
  };
  // Failures describe the value that failed: strings appear quoted, as in "true", and objects
  // appear as "an object". A revoked proxy makes the engine's own TypeError escape as a
  // js::ThrownValue rather than a js::Exception. Proxies of arrays, even nested ones, count as
  // arrays, while an array-like object does not.
  const Case cases[] = {
      {"'text'", "string", "text"},
      {"'a\\0b'", "string", std::string("a\0b", 3)},
      {"'a\\ud800b'", "string", "a\xEF\xBF\xBD" "b"},
      // Short texts convert on the stack, longer ones in one allocation.
      {"'x'.repeat(40)", "string", std::string(40, 'x')},
      {"'\\u00e9'.repeat(41)", "string", repeated("\xC3\xA9", 41)},
      {"'a'.repeat(45) + '\\ud800'", "string", std::string(45, 'a') + "\xEF\xBF\xBD"},
      {"5", "string", "TypeError: 5 is not a string"},
      {"null", "string", "TypeError: null is not a string"},
      {"undefined", "string", "TypeError: undefined is not a string"},
      {"true", "boolean", "true"},
      {"1", "boolean", "TypeError: 1 is not a boolean"},
      {"'true'", "boolean", "TypeError: \"true\" is not a boolean"},
      {"null", "boolean", "TypeError: null is not a boolean"},
      {"({})", "object", "object"},
      {"'x'", "object", "TypeError: \"x\" is not an object"},
      {"[1, 2]", "array", "array"},
      {"new Proxy([1, 2], {})", "array", "array"},
      {"new Proxy(new Proxy([], {}), {})", "array", "array"},
      {"({length: 0})", "array", "TypeError: an object is not an array"},
      {"new Proxy({}, {})", "array", "TypeError: an object is not an array"},
      {"(() => { const p = Proxy.revocable([], {}); p.revoke(); return p.proxy; })()", "array",
       "thrown: TypeError: Array.isArray cannot be called on a Proxy that has been revoked"},
      {"(() => 1)", "function", "function"},
      {"({})", "function", "TypeError: an object is not a function"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " as " + c.access);
    const std::string outcome = onJSThread(runtime, [&](JSContextRef ctx) -> std::string {
      JSValueRef value = evaluateHere(ctx, c.value);
      const std::string access = c.access;
      try {
        if (access == "string") return js::asString(ctx, value);
        if (access == "boolean") return js::asBoolean(ctx, value) ? "true" : "false";
        // The array and function accesses first pass through asObject, so a value that is not an
        // object fails there with "is not an object".
        JSObjectRef object = js::asObject(ctx, value);
        if (access == "array") return js::asArray(ctx, object) ? "array" : "";
        if (access == "function") return js::asFunction(ctx, object) ? "function" : "";
        return "object";
      } catch (const js::Exception& failure) {
        // Every failure expected here is of kind TypeError. The "Error: " prefix only makes
        // another kind show up as a mismatch.
        return (failure.kind() == js::ErrorKind::TypeError ? "TypeError: " : "Error: ") + std::string(failure.what());
      } catch (const js::ThrownValue& thrown) {
        // A ThrownValue carries a value that script code threw, here the one from the revoked
        // proxy.
        return "thrown: " + js::toString(ctx, thrown.value());
      }
    });
    EXPECT_EQ(outcome, c.outcome);
  }
}

// Runs `body` on the JavaScript thread; a js::ThrownValue it throws comes
// back as "thrown: " and the value's text.
std::string outcomeOf(js::Runtime& runtime, const std::function<std::string(JSContextRef)>& body) {
  // Only js::ThrownValue is turned into text; any other exception thrown by body propagates out of
  // the job.
  return onJSThread(runtime, [&](JSContextRef ctx) -> std::string {
    try {
      return body(ctx);
    } catch (const js::ThrownValue& thrown) {
      return "thrown: " + js::toString(ctx, thrown.value());
    }
  });
}

TEST(CheckedReads, GettersAndTrapsThatThrowPassTheirOwnExceptionOn) {
  js::Runtime runtime;
  testsupport::evaluate(runtime, "globalThis.marker = new Error('from the bundle')");
  using Read = std::function<JSValueRef(JSContextRef, JSObjectRef)>;
  const Read key = [](JSContextRef ctx, JSObjectRef object) { return js::getProperty(ctx, object, "key"); };
  const Read element = [](JSContextRef ctx, JSObjectRef object) { return js::elementAt(ctx, object, 0); };
  const Read length = [](JSContextRef ctx, JSObjectRef object) {
    // arrayLength's result is wrapped as a number so that all three reads share the Read
    // signature.
    return JSValueMakeNumber(ctx, static_cast<double>(js::arrayLength(ctx, object)));
  };
  // Each holder throws the same marker from a getter or a proxy trap. The read must pass that very
  // value on as a js::ThrownValue, so the comparison below is never reached.
  const std::pair<const char*, Read> cases[] = {
      {"({get key() { throw marker; }})", key},
      {"new Proxy({}, {get() { throw marker; }})", key},
      {"Object.defineProperty([], 0, {get() { throw marker; }})", element},
      {"new Proxy([], {get() { throw marker; }})", element},
      {"new Proxy([], {get() { throw marker; }})", length},
  };
  for (const auto& [holder, read] : cases) {
    EXPECT_EQ(outcomeOf(runtime,
                        [&](JSContextRef ctx) {
                          const bool same = JSValueIsStrictEqual(
                              ctx, read(ctx, js::asObject(ctx, testsupport::evaluateValue(ctx, holder))),
                              testsupport::evaluateValue(ctx, "marker"));
                          // Reaching this line means the read returned instead of throwing, which
                          // the expected outcome rules out.
                          return same ? "returned the marker" : "returned something else";
                        }),
              "thrown: Error: from the bundle")
        << holder;
  }
}

TEST(CheckedReads, ArrayLengthsAreTakenAsTheEngineTakesThem) {
  js::Runtime runtime;
  // The lengths follow the engine's conversion. 2^32-1 stays 4294967295, 1e300 is clamped to
  // 2^53-1 = 9007199254740991, -5 and NaN become 0, and '7.9' truncates to 7. A throwing valueOf
  // passes its thrown value on.
  const std::pair<const char*, const char*> cases[] = {
      {"[1, 2, 3]", "3"},
      {"Object.assign([], {length: 2 ** 32 - 1})", "4294967295"},
      {"new Proxy([], {get: (t, k) => k === 'length' ? 1e300 : undefined})", "9007199254740991"},
      {"new Proxy([], {get: (t, k) => k === 'length' ? -5 : undefined})", "0"},
      {"new Proxy([], {get: (t, k) => k === 'length' ? NaN : undefined})", "0"},
      {"new Proxy([], {get: (t, k) => k === 'length' ? '7.9' : undefined})", "7"},
      {"new Proxy([], {get: (t, k) => k === 'length' ? {valueOf() { throw 'valueOf'; }} : undefined})",
       "thrown: valueOf"},
  };
  for (const auto& [array, length] : cases) {
    EXPECT_EQ(outcomeOf(runtime, [&](JSContextRef ctx) {
                return std::to_string(js::arrayLength(ctx, js::asObject(ctx, testsupport::evaluateValue(ctx, array))));
              }),
              length)
        << array;
  }
}

TEST(ValueDescription, SaysWhatAValueIsWithoutRunningTheBundlesCode) {
  js::Runtime runtime;
  // Every trap and conversion of these values counts its calls.
  testsupport::evaluate(runtime, R"(
    globalThis.calls = 0;
    const count = () => { ++calls; };
    globalThis.watched = (target) => new Proxy(target, {get: count, has: count, ownKeys: count,
                                                        getPrototypeOf: count, getOwnPropertyDescriptor: count});
    globalThis.sparse = [];
    sparse.length = 2 ** 32 - 1;
  )");
  // The marker is appended to a description where it was cut.
  const std::string cut = "\xE2\x80\xA6";
  // Strings are quoted and escaped, and cut after 100 UTF-16 units. 'x'.repeat(2 ** 24) keeps 100
  // x's, and 101 é's keep 100 of them. -0 is described as 0. A lone surrogate becomes the
  // replacement character. The sparse array of length 2^32-1 is described without its elements
  // being read. A revoked proxy counts as an object, not an array.
  const std::pair<std::string, std::string> cases[] = {
      {"undefined", "undefined"},
      {"null", "null"},
      {"false", "false"},
      {"5", "5"},
      {"-0", "0"},
      {"1e300", "1e+300"},
      {"NaN", "NaN"},
      {"'text'", "\"text\""},
      {"'q\"b\\\\n\\n\\u0001'", "\"q\\\"b\\\\n\\n\\u0001\""},
      {"'x'.repeat(100)", "\"" + std::string(100, 'x') + "\""},
      {"'x'.repeat(2 ** 24)", "\"" + std::string(100, 'x') + cut + "\""},
      {"'\\u00e9'.repeat(101)", "\"" + repeated("\xC3\xA9", 100) + cut + "\""},
      // 99 units leave no room for another pair: it is left out whole.
      {"'x' + '\\ud83d\\ude00'.repeat(60)", "\"x" + repeated("\xF0\x9F\x98\x80", 49) + cut + "\""},
      {"'\\ud800z'", "\"\xEF\xBF\xBDz\""},
      {"Symbol('s')", "a symbol"},
      {"10n ** 1000n", "a bigint"},
      {"sparse", "an array"},
      {"watched(['a'])", "an array"},
      {"watched({toString() { ++calls; return 'x'; }})", "an object"},
      {"watched(function f() {})", "a function"},
      {"(() => { const p = Proxy.revocable([], {}); p.revoke(); return p.proxy; })()", "an object"},
  };
  for (const auto& [value, description] : cases) {
    EXPECT_EQ(outcomeOf(runtime,
                        [&](JSContextRef ctx) {
                          return js::describeValue(ctx, testsupport::evaluateValue(ctx, value));
                        }),
              description)
        << value;
  }
  // A count of 0 shows that no trap or conversion ran during any description.
  EXPECT_EQ(testsupport::evaluate(runtime, "calls"), "0");
}

TEST(ValueDescription, TheBoundedStringConversionIsStringOfTheValueUpToTheCut) {
  js::Runtime runtime;
  // The global String and Array.isArray are replaced, and realString keeps the original for
  // computing the expected text.
  testsupport::evaluate(runtime, R"(
    globalThis.marker = new Error("from toString");
    globalThis.cyclic = [1, 2];
    cyclic.push(cyclic);
    globalThis.deep = ["core"];
    for (let i = 0; i < 1000; ++i) deep = [deep];
    // A bundle that replaces the built-ins changes nothing the host sees.
    globalThis.realString = String;
    String = () => "replaced";
    Array.isArray = () => false;
  )");
  // Values whose String() is short: the engine itself judges.
  const char* whole[] = {"5", "true", "null", "'text'", "Symbol('s')", "({})", "[1, [2, [3, null]], undefined, 'x']",
                         "new Proxy([4, 5], {})", "cyclic", "({toString: () => 'own'})", "[{toString: () => 'inner'}]",
                         "(function named() {})"};
  for (const char* value : whole) {
    // evaluate returns results as JSON text, so the bounded string is wrapped in quotes before it
    // is compared. None of these values' String() contains a quote or backslash.
    const std::string expected = testsupport::evaluate(runtime, std::string("realString(") + value + ")");
    EXPECT_EQ("\"" + outcomeOf(runtime, [&](JSContextRef ctx) {
                return js::toBoundedString(ctx, testsupport::evaluateValue(ctx, value));
              }) + "\"",
              expected)
        << value;
  }
  const std::string cut = "\xE2\x80\xA6";
  // The output is cut at 100 characters. For example, [1] with length 2^32-1 gives "1" and then 99
  // commas, making 100 characters, and then the marker. The 1000-deep nesting gives the marker
  // alone. A throwing toString passes its value on, even from inside an array.
  const std::pair<std::string, std::string> cases[] = {
      {"Object.assign([1], {length: 2 ** 32 - 1})", "1" + std::string(99, ',') + cut},
      {"new Proxy(['a'], {get: (t, k) => k === 'length' ? 1e300 : Reflect.get(t, k)})",
       "a" + std::string(99, ',') + cut},
      {"[Object.assign([], {length: 2 ** 32 - 1})]", std::string(100, ',') + cut},
      {"'y'.repeat(2 ** 24)", std::string(100, 'y') + cut},
      {"({toString: () => 'z'.repeat(2 ** 24)})", std::string(100, 'z') + cut},
      {"deep", cut},
      {"({toString() { throw marker; }})", "thrown: Error: from toString"},
      {"[1, {toString() { throw marker; }}]", "thrown: Error: from toString"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(outcomeOf(runtime, [&](JSContextRef ctx) {
                return js::toBoundedString(ctx, testsupport::evaluateValue(ctx, value));
              }),
              text)
        << value;
  }
}

TEST(Values, ObjectsKeepKeyOrderAndArraysAreMadeAtTheirLength) {
  js::Runtime runtime;
  onJSThread(runtime, [](JSContextRef ctx) {
    // Keys keep insertion order: zeta, alpha, list. alpha holds undefined, so JSON.stringify
    // leaves it out while 'in' still finds it.
    JSObjectRef object = js::makeObject(ctx);
    js::setProperty(ctx, object, js::propertyName("zeta"), js::makeString(ctx, "z"));
    js::setProperty(ctx, object, js::propertyName("alpha"), JSValueMakeUndefined(ctx));
    JSValueRef elements[] = {js::makeString(ctx, "x"), JSValueMakeNull(ctx)};
    js::setProperty(ctx, object, js::propertyName("list"), js::makeArray(ctx, elements));
    js::setProperty(ctx, JSContextGetGlobalObject(ctx), "made", object);
    // onJSThread needs a non-void result.
    return 0;
  });
  EXPECT_EQ(testsupport::evaluate(runtime, "[Object.keys(made), JSON.stringify(made), 'alpha' in made, made.list.length]"),
            R"([["zeta","alpha","list"],"{\"zeta\":\"z\",\"list\":[\"x\",null]}",true,2])");
  // Two lookups of the same name compare equal under ==.
  EXPECT_TRUE(onJSThread(runtime, [](JSContextRef) { return js::propertyName("zeta") == js::propertyName("zeta"); }));
  EXPECT_TRUE(onJSThread(runtime, [](JSContextRef ctx) {
    JSObjectRef array = js::asObject(ctx, evaluateHere(ctx, "['a', 'b', 'c']"));
    // elementAt(ctx, array, 2) reads the third element, "c".
    return js::arrayLength(ctx, array) == 3 && js::asString(ctx, js::elementAt(ctx, array, 2)) == "c";
  }));
}

TEST(Promise, AnExecutorReceivesTheFunctionsThatSettleANewPromise) {
  js::Runtime runtime;
  std::shared_ptr<js::ProtectedValue> resolve;
  onJSThread(runtime, [&](JSContextRef ctx) {
    JSObjectRef promise = js::makePromise(ctx, [&](JSObjectRef resolveFunction, JSObjectRef) {
      // The resolve function outlives the executor and this job, so it is held in a
      // ProtectedValue.
      resolve = std::make_shared<js::ProtectedValue>(ctx, resolveFunction);
    });
    js::setProperty(ctx, JSContextGetGlobalObject(ctx), "made", promise);
    return 0;
  });
  testsupport::evaluate(runtime, "globalThis.seen = 'pending'; made.then((v) => { seen = v; })");
  // Nothing has settled the promise yet, so the then callback has not run.
  EXPECT_EQ(testsupport::evaluate(runtime, "seen"), "\"pending\"");
  onJSThread(runtime, [&](JSContextRef ctx) {
    JSValueRef value = js::makeString(ctx, "settled");
    // The stored resolve function is called directly, with no this object and one argument.
    JSObjectCallAsFunction(ctx, resolve->object(), nullptr, 1, &value, nullptr);
    // The ProtectedValue is released inside the job, on the JavaScript thread.
    resolve.reset();
    return 0;
  });
  // The reaction ran on the JavaScript thread before this evaluate read seen.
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
  // A NUL, well-formed text and the empty string all pass through unchanged.
  for (const auto& c : cases) EXPECT_EQ(js::wellFormedUTF8(c.input), c.expected);
}

// The same examples: a text cut where utf8CutAtOrBefore allows converts in
// two parts exactly as it does whole, whatever the position asked for, and
// the cut is at most three bytes before it.
TEST(UTF8, ATextCutWhereAllowedConvertsAsTheWhole) {
  const std::string examples[] = {
      "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64", "\xC0\xAF\xE0\x80\xBF\xF0\x81\x82\x41",
      "\xED\xA0\x80\xED\xBF\xBF\xED\xAF\x41", "\xF4\x91\x92\x93\xFF\x41\x80\xBF\x42",
      "\xE1\x80\xE2\xF0\x91\x92\xF1\xBF\x41", "caf\xC3\xA9 \xF0\x9F\x98\x80\xE2\x82\xAC\x80\x80\x80\x80",
  };
  for (const auto& text : examples) {
    // Every position from 0 to size inclusive is tried. The two halves converted separately must
    // equal the whole text converted at once.
    for (size_t position = 0; position <= text.size(); ++position) {
      const size_t cut = js::utf8CutAtOrBefore(text, position);
      EXPECT_LE(cut, position);
      EXPECT_LE(position - cut, 3u);
      EXPECT_EQ(js::wellFormedUTF8(text.substr(0, cut)) + js::wellFormedUTF8(text.substr(cut)), js::wellFormedUTF8(text))
          << "cut at " << cut << " for " << position << " of " << testing::PrintToString(text);
    }
  }
}

// Pieces converted apart on worker threads and placed in any order make the
// string that the whole text makes, however the bytes arrived: one at a
// time, or cut in two anywhere.
TEST(TextConversion, PiecesConvertedApartJoinIntoTheStringOfTheWholeText) {
  js::Runtime runtime;
  // The text holds a NUL, well-formed characters and ill-formed runs, and it ends in a truncated
  // four-byte sequence.
  const std::string text = std::string("ab\0c ", 6) + "caf\xC3\xA9 \xF0\x9F\x98\x80\xE1\x80\xE2\xF0\x91\x92\xF1\xBF\x41" +
                           "\xED\xA0\x80\xF4\x91\x92\x93\xFF\xF0\x9F\x98";
  std::vector<std::vector<std::string>> arrivals{{text}, {}};
  for (const char byte : text) arrivals[1].push_back(std::string(1, byte));
  // arrivals holds three kinds of input: the whole text as one part, the text one byte at a time,
  // and every split into two non-empty parts.
  for (size_t cut = 1; cut < text.size(); ++cut) arrivals.push_back({text.substr(0, cut), text.substr(cut)});
  for (const auto& parts : arrivals) {
    // The callback may run on worker threads, so converted is guarded by a fresh mutex for each
    // arrival.
    std::mutex mutex;
    std::vector<std::pair<size_t, js::JSStringHandle>> converted;
    js::TextConversion conversion([&](size_t position, js::JSStringHandle piece) {
      std::lock_guard lock(mutex);
      converted.emplace_back(position, std::move(piece));
    });
    for (const auto& part : parts) conversion.append(part);
    // converted is read below after finish returns. The test relies on every piece having been
    // delivered by then and on count being the number of pieces.
    const size_t count = conversion.finish();
    const bool same = onJSThread(runtime, [&](JSContextRef ctx) {
      js::TextAssembly assembly;
      // Latest first: the order of their arrival does not matter.
      for (auto piece = converted.rbegin(); piece != converted.rend(); ++piece) {
        assembly.place(ctx, piece->first, std::move(piece->second));
      }
      // The assembled string must strictly equal the string made from the whole text at once.
      return JSValueIsStrictEqual(ctx, assembly.join(ctx, count), js::makeString(ctx, text));
    });
    EXPECT_TRUE(same) << parts.size() << " parts, the first " << testing::PrintToString(parts.front());
  }
}

}  // namespace
