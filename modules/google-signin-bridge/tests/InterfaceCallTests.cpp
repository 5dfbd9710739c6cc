// The sign-in interface seen from JavaScript: the method table, argument
// counts, the reading of `configure`'s argument, synchronous failures, and
// the interface object's equality, text form, memory figure and disposal.

#include <gtest/gtest.h>

#include <malloc.h>

#include <chrono>

#include "TestSigninObject.h"
#include "bridge/MemberTable.h"
#include "bridge/TypeName.h"
#include "google-signin-bridge/generated/HybridGoogleSigninBridgeSpecWrapper.h"
#include "google-signin-bridge/generated/OneTapRecordAccess.h"
#include "testsupport/JSEvaluation.h"

namespace {

using namespace quorin::googlesignin;
using testsupport::evaluate;

// Tests the sign-in interface through a JavaScript runtime: the fixture exposes a TestSigninObject
// as the global signin, runs script against it, and reads the calls and parameters the object
// records. Arguments are counted and converted before the object is reached, so tests that expect
// a refusal also check that calls stays empty or configured stays false. thrown wraps a call in
// try/catch and returns the result as evaluated text, which is why expected messages are compared
// inside double quotes. The describe overloads render configuration fields as absent, null, quoted
// text or a bracketed list, so an absent field and a null one can be told apart.
std::string describe(const std::optional<Variant_NullMarker_String>& value) {
  if (!value) return "absent";
  return value->visit([](NullMarker) { return std::string("null"); }, [](const std::string& text) { return "'" + text + "'"; });
}

// Absent, false and true read differently, so an explicit false is not taken for a missing value.
std::string describe(const std::optional<bool>& value) {
  if (!value) return "absent";
  return *value ? "true" : "false";
}

std::string describe(const std::optional<Variant_NullMarker__String_>& value) {
  if (!value) return "absent";
  return value->visit([](NullMarker) { return std::string("null"); },
                      [](const std::vector<std::string>& items) {
                        std::string list = "[";
                        // A comma goes before every item but the first: when the first arrives
                        // only "[" has been written, so size is 1.
                        for (const auto& item : items) list += (list.size() > 1 ? "," : "") + item;
                        return list + "]";
                      });
}

// The configuration as the object reads it through the accessors.
std::string describe(const OneTapConfigureParams& params) {
  // Each field is read through its accessor, the same way the object reads it, rather than
  // straight from the struct.
  return webClientIdOf(params) + " ios=" + describe(iosClientIdOf(params)) + " offline=" +
         describe(offlineAccessOf(params)) + " domain=" + describe(hostedDomainOf(params)) +
         " nonce=" + describe(nonceOf(params)) + " scopes=" + describe(scopesOf(params)) +
         " autoSelect=" + describe(autoSelectOnSignInOf(params));
}

class SigninInterface : public ::testing::Test {
 protected:
  // Every test starts with the object already reachable from script as signin.
  void SetUp() override { expose(runtime, "signin", object); }

  std::string thrown(const std::string& call) {
    // A thrown value that is not an Error is reported as 'not an Error' instead of a message.
    return evaluate(runtime, "try { " + call + "; 'no error' } catch (e) { e instanceof Error ? e.message : 'not an Error' }");
  }

  js::Runtime runtime;
  std::shared_ptr<TestSigninObject> object = HybridGoogleSigninBridgeSpec_base::create<TestSigninObject>();
};

TEST_F(SigninInterface, ElevenMethodsInOneTableFilledOnce) {
  // A second object is exposed only to check that both share one prototype, so one table serves
  // every object.
  expose(runtime, "second", HybridGoogleSigninBridgeSpec_base::create<TestSigninObject>());
  const auto& table = bridge::MemberTable::of<HybridGoogleSigninBridgeSpec>();
  std::vector<std::string> names;
  // Each entry is name/parameterCount in declaration order; checkPlayServices counts 1 even though
  // its argument may be left out.
  for (const auto& entry : table.methods()) names.push_back(entry.name + "/" + std::to_string(entry.parameterCount));
  EXPECT_EQ(names, (std::vector<std::string>{"configure/1", "checkPlayServices/1", "signIn/0", "createAccount/0",
                                             "presentExplicitSignIn/0", "requestScopes/1", "getCurrentUser/0",
                                             "getTokens/0", "clearCachedAccessToken/1", "signOut/0",
                                             "revokeAccess/1"}));
  // No getters: every member is a method call.
  EXPECT_TRUE(table.getters().empty());
  EXPECT_EQ(evaluate(runtime, "[signin.name, Object.getPrototypeOf(signin) === Object.getPrototypeOf(second)]"),
            R"(["GoogleSigninBridge",true])");
}

TEST_F(SigninInterface, ArgumentCountsAreRefusedBeforeAnythingIsConverted) {
  const std::pair<const char*, const char*> cases[] = {
      {"signin.configure()", "`GoogleSigninBridge.configure(...)` expected 1 arguments, but received 0!"},
      {"signin.checkPlayServices(true, 2)",
       "`GoogleSigninBridge.checkPlayServices(...)` expected between 0 and 1 arguments, but received 2!"},
      {"signin.getCurrentUser(1)", "`GoogleSigninBridge.getCurrentUser(...)` expected 0 arguments, but received 1!"},
      {"signin.signIn(1)", "`GoogleSigninBridge.signIn(...)` expected 0 arguments, but received 1!"},
      {"signin.revokeAccess()", "`GoogleSigninBridge.revokeAccess(...)` expected 1 arguments, but received 0!"},
  };
  // A wrong count is refused before any conversion, and calls staying empty shows nothing reached
  // the object.
  for (const auto& [call, message] : cases) EXPECT_EQ(thrown(call), std::string("\"") + message + "\"") << call;
  EXPECT_TRUE(object->calls.empty());
}

TEST_F(SigninInterface, ArgumentsConvertStrictly) {
  // sparse claims 2^32 - 1 elements and endless claims a length of 1e300; with the time limit they
  // show that conversion stops at the first bad element instead of walking the stated length.
  evaluate(runtime, R"(
    globalThis.sparse = Object.assign([], {length: 2 ** 32 - 1});
    globalThis.endless = new Proxy(["a"], {get: (target, key) => key === "length" ? 1e300 : Reflect.get(target, key)});
  )");
  // endless fails at index 1, where the proxy gives undefined; a proxy around a plain object is
  // refused as not an array, while one around an array is accepted below.
  const std::pair<const char*, const char*> cases[] = {
      {"signin.checkPlayServices(null)", "GoogleSigninBridge.checkPlayServices(...): null is not a boolean"},
      {"signin.revokeAccess(5)", "GoogleSigninBridge.revokeAccess(...): 5 is not a string"},
      {"signin.revokeAccess(sparse)", "GoogleSigninBridge.revokeAccess(...): an array is not a string"},
      {"signin.requestScopes('email')", R"(GoogleSigninBridge.requestScopes(...): \"email\" is not an object)"},
      {"signin.requestScopes(['email', 3])", "GoogleSigninBridge.requestScopes(...): 3 is not a string"},
      {"signin.requestScopes(endless)", "GoogleSigninBridge.requestScopes(...): undefined is not a string"},
      {"signin.requestScopes(new Proxy({}, {}))", "GoogleSigninBridge.requestScopes(...): an object is not an array"},
      {"signin.clearCachedAccessToken(null)", "GoogleSigninBridge.clearCachedAccessToken(...): null is not a string"},
  };
  for (const auto& [call, message] : cases) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(thrown(call), std::string("\"") + message + "\"") << call;
    // Ten seconds bounds a walk through billions of elements; it is not a speed target.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << call << " took too long";
  }
  // These calls are all valid and each adds one entry to calls; the JavaScript escape \0 puts a
  // NUL into revokeAccess's argument, so its expected entry is built with length 16: 13 for
  // "revokeAccess " and 3 for a, NUL and b.
  evaluate(runtime, "signin.checkPlayServices(); signin.checkPlayServices(false); signin.requestScopes([]);"
                    "signin.requestScopes(['email', 'profile', 'drive']); signin.revokeAccess('a\\0b');"
                    "signin.requestScopes(new Proxy(['openid', 'email'], {}))");
  EXPECT_EQ(object->calls,
            (std::vector<std::string>{"checkPlayServices absent", "checkPlayServices false", "requestScopes",
                                      "requestScopes email profile drive", std::string("revokeAccess a\0b", 16),
                                      "requestScopes openid email"}));
}

TEST_F(SigninInterface, ConfigureReadsItsKeysInOrderUntilOneFails) {
  // Each getter records its key when read: keys are read in parameter order, extra is never read,
  // and reading stops at nonce because 5 fits neither null nor string, so scopes and
  // autoSelectOnSignIn are never touched.
  EXPECT_EQ(evaluate(runtime, R"(
    const read = [];
    const params = {};
    for (const [key, value] of [["extra", 1], ["webClientId", "web"], ["iosClientId", null], ["offlineAccess", true],
                                ["hostedDomain", undefined], ["nonce", 5], ["scopes", []], ["autoSelectOnSignIn", true]]) {
      Object.defineProperty(params, key, {get() { read.push(key); return value; }, enumerable: true});
    }
    let message;
    try { signin.configure(params) } catch (e) { message = e.message }
    [read, message]
  )"),
            "[[\"webClientId\",\"iosClientId\",\"offlineAccess\",\"hostedDomain\",\"nonce\"],"
            "\"GoogleSigninBridge.configure(...): Cannot convert \\\"5\\\" to any type in variant<" +
                bridge::rawTypeName<NullMarker>() + ", " + bridge::rawTypeName<std::string>() + ">!\"]");
  // A conversion failure leaves the object uncalled.
  EXPECT_TRUE(object->calls.empty());
}

TEST_F(SigninInterface, ConfigureKeepsAbsentNullAndValueApart) {
  const std::pair<const char*, const char*> cases[] = {
      {"{webClientId: 'w'}",
       "w ios=absent offline=absent domain=absent nonce=absent scopes=absent autoSelect=absent"},
      {"{webClientId: 'w', iosClientId: null, hostedDomain: undefined, scopes: null, extra: {}}",
       "w ios=null offline=absent domain=absent nonce=absent scopes=null autoSelect=absent"},
      {"{webClientId: 'w', iosClientId: 'i', offlineAccess: false, hostedDomain: 'd', nonce: 'n', scopes: [], "
       "autoSelectOnSignIn: true}",
       "w ios='i' offline=false domain='d' nonce='n' scopes=[] autoSelect=true"},
      {"{webClientId: 'w', scopes: ['email', 'profile']}",
       "w ios=absent offline=absent domain=absent nonce=absent scopes=[email,profile] autoSelect=absent"},
  };
  // undefined counts as absent, null stays null, and unknown keys such as extra are ignored.
  for (const auto& [params, expected] : cases) {
    evaluate(runtime, std::string("signin.configure(") + params + ")");
    // ASSERT stops the loop if configure never reached the object, since lastParams would then be
    // dereferenced.
    ASSERT_TRUE(object->lastParams) << params;
    EXPECT_EQ(describe(*object->lastParams), expected) << params;
  }
}

TEST_F(SigninInterface, ConfigureRefusesValuesOfTheWrongKind) {
  const std::string listVariant = "variant<" + bridge::rawTypeName<NullMarker>() + ", " +
                                  bridge::rawTypeName<std::vector<std::string>>() + ">!";
  const std::string label = "GoogleSigninBridge.configure(...): ";
  // Plain fields fail with a message naming the wrong kind, and variant fields with a Cannot
  // convert message naming the variant's raw type names. The huge sparse list is shown by its
  // string form cut to 100 characters, a 1 and 99 commas, followed by an ellipsis.
  const std::pair<std::string, std::string> cases[] = {
      {"'w'", label + R"(\"w\" is not an object)"},
      {"null", label + "null is not an object"},
      {"{}", label + "undefined is not a string"},
      {"{webClientId: null}", label + "null is not a string"},
      {"{webClientId: 'w', offlineAccess: null}", label + "null is not a boolean"},
      {"{webClientId: 'w', autoSelectOnSignIn: 1}", label + "1 is not a boolean"},
      {"{webClientId: 'w', iosClientId: true}",
       label + "Cannot convert \\\"true\\\" to any type in variant<" + bridge::rawTypeName<NullMarker>() + ", " +
           bridge::rawTypeName<std::string>() + ">!"},
      {"{webClientId: 'w', scopes: 'email'}", label + "Cannot convert \\\"email\\\" to any type in " + listVariant},
      {"{webClientId: 'w', scopes: [1]}", label + "Cannot convert \\\"1\\\" to any type in " + listVariant},
      {"{webClientId: 'w', scopes: {}}", label + "Cannot convert \\\"[object Object]\\\" to any type in " + listVariant},
      {"{webClientId: 'w', scopes: Object.assign([1], {length: 2 ** 32 - 1})}",
       label + "Cannot convert \\\"1" + std::string(99, ',') + "\u2026\\\" to any type in " + listVariant},
      {"{webClientId: 'w', scopes: ['email', 2]}", label + "2 is not a string"},
  };
  for (const auto& [params, message] : cases) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(thrown("signin.configure(" + params + ")"), "\"" + message + "\"") << params;
    // The time limit guards the list that claims 2^32 - 1 elements.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << params << " took too long";
  }
  // None of the refused calls marks the object configured.
  EXPECT_FALSE(object->configured);
}

TEST_F(SigninInterface, ConfigureLetsTheExceptionOfAGetterThrough) {
  evaluate(runtime, "globalThis.marker = new Error('from a getter')");
  // Getters on the argument, on scopes and on an array element, and proxy traps, all throw marker;
  // each check compares by identity, so the very same object must come out unwrapped.
  const char* params[] = {
      "{get webClientId() { throw marker; }}",
      "{webClientId: 'w', get nonce() { throw marker; }}",
      "{webClientId: 'w', get scopes() { throw marker; }}",
      "{webClientId: 'w', scopes: Object.defineProperty(['email', 'profile'], 1, {get() { throw marker; }})}",
      "{webClientId: 'w', scopes: new Proxy(['email'], {get() { throw marker; }})}",
      "new Proxy({webClientId: 'w'}, {get() { throw marker; }})",
  };
  for (const char* argument : params) {
    EXPECT_EQ(evaluate(runtime, std::string("try { signin.configure(") + argument +
                                    "); 'no error' } catch (e) { e === marker }"),
              "true")
        << argument;
  }
  EXPECT_FALSE(object->configured);
}

TEST_F(SigninInterface, AFailureWhileTheCallRunsIsThrownWithTheCallLabel) {
  // The object's own failure is thrown with the call label in front of its printed form; these
  // three fail notConfigured because configure has not run.
  for (const char* method : {"signIn", "createAccount", "presentExplicitSignIn"}) {
    EXPECT_EQ(thrown(std::string("signin.") + method + "()"),
              std::string("\"GoogleSigninBridge.") + method + "(...): notConfigured\"");
  }
  // The test object fails configure for webClientId 'refuse', so the same label appears on
  // configure.
  EXPECT_EQ(thrown("signin.configure({webClientId: 'refuse'})"), "\"GoogleSigninBridge.configure(...): notConfigured\"");
  // A successful configure gives undefined to script.
  EXPECT_EQ(evaluate(runtime, "signin.configure({webClientId: 'w'})"), "undefined");
}

TEST_F(SigninInterface, GetCurrentUserGivesNullOrTheRecord) {
  // With no current user the call gives null, not an empty record.
  EXPECT_EQ(evaluate(runtime, "signin.getCurrentUser()"), "null");
  object->currentUser = sampleSuccessData();
  EXPECT_EQ(evaluate(runtime, "JSON.stringify(signin.getCurrentUser())"),
            R"("{\"user\":{\"id\":\"1234\",\"email\":\"ada@example.com\",\"name\":\"Ada Lovelace\",\"givenName\":null,\"photo\":\"https://photos.example/ada\"},\"scopes\":[\"email\",\"profile\"],\"idToken\":\"id-token\",\"serverAuthCode\":null}")");
  // familyName is a key of the record but missing from the JSON text, so its value is undefined,
  // while givenName is null and kept.
  EXPECT_EQ(evaluate(runtime, "Object.keys(signin.getCurrentUser().user)"),
            R"(["id","email","name","givenName","familyName","photo"])");
}

TEST_F(SigninInterface, EqualityTextFormMemoryAndDisposal) {
  auto first = makeInterfaceObject(object);
  // Asking again while the first interface object is alive returns that same object.
  EXPECT_EQ(makeInterfaceObject(object), first);  // the live one, asked again
  EXPECT_TRUE(first->equals(first));
  EXPECT_FALSE(first->equals(makeInterfaceObject(HybridGoogleSigninBridgeSpec_base::create<TestSigninObject>())));
  EXPECT_FALSE(first->equals(nullptr));
  EXPECT_FALSE(first->equals(std::make_shared<bridge::BridgeObject>("GoogleSigninBridge")));
  // The memory figure is the allocation's usable size, so it is at least the object's size.
  EXPECT_EQ(first->externalMemorySize(), malloc_usable_size(object.get()));
  EXPECT_GE(first->externalMemorySize(), sizeof(TestSigninObject));
  // again is the same object exposed a second time, so script equality finds the two equal.
  expose(runtime, "again", object);
  EXPECT_EQ(evaluate(runtime, "[signin.equals(again), signin.equals(null), signin.equals(undefined), String(signin), "
                              "signin.toString() === signin.toString()]"),
            R"([true,false,false,"[BridgeObject GoogleSigninBridge]",true])");
  // dispose reaches the object on every call, twice here, and the object still answers afterwards.
  EXPECT_EQ(evaluate(runtime, "signin.dispose(); signin.dispose(); signin.getCurrentUser()"), "null");
  EXPECT_EQ(object->disposals, 2);
}

TEST(SigninChain, WeakBackLinksLeaveTheInterfaceObjectAsTheOwner) {
  auto object = HybridGoogleSigninBridgeSpec_base::create<TestSigninObject>();
  std::weak_ptr<TestSigninObject> watchedObject = object;
  auto wrapper = object->getWrapper();
  // getWrapper returns the same wrapper each time.
  EXPECT_EQ(object->getWrapper(), wrapper);
  std::weak_ptr<HybridGoogleSigninBridgeSpecWrapper> watchedWrapper = wrapper;
  auto interfaceObject = wrapper->getInterfaceObject();
  // Once the test's own references go, the interface object alone keeps the wrapper and, through
  // it, the object alive; the back links from object to wrapper must not.
  object.reset();
  wrapper.reset();
  EXPECT_FALSE(watchedObject.expired());
  // Dropping the interface object frees both the wrapper and the object, which shows nothing else
  // holds them.
  interfaceObject.reset();
  EXPECT_TRUE(watchedWrapper.expired());
  EXPECT_TRUE(watchedObject.expired());
}

TEST(SigninChain, TextsReachTheObjectRepaired) {
  auto object = HybridGoogleSigninBridgeSpec_base::create<TestSigninObject>();
  auto wrapper = object->getWrapper();
  // The literal is split so the e after \xC3 is not read as another hex digit.
  wrapper->clearCachedAccessToken("tok\xC3" "en");
  wrapper->revokeAccess(std::string("a\0b", 3));
  wrapper->requestScopes({"\xF0\x9F\x98", "ok"});
  // Malformed UTF-8 in each text arrives replaced as the expected entries show, while the NUL
  // inside revokeAccess's argument survives, which the 16-byte expected string checks.
  EXPECT_EQ(object->calls, (std::vector<std::string>{"clearCachedAccessToken tok\xEF\xBF\xBD" "en",
                                                     std::string("revokeAccess a\0b", 16),
                                                     "requestScopes \xEF\xBF\xBD ok"}));
}

}  // namespace
