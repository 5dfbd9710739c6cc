// Promises of the sign-in interface: already settled ones, ones settled
// later from other threads, rejections with the printed form alone, and
// settlements after the runtime or the object is gone.

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "TestSigninObject.h"
#include "google-signin-bridge/GoogleSignInNativeError.h"
#include "google-signin-bridge/generated/HybridGoogleSigninBridgeSpecWrapper.h"
#include "google-signin-bridge/generated/OneTapRecordAccess.h"
#include "testsupport/JSEvaluation.h"

namespace {

using namespace quorin::googlesignin;
using testsupport::evaluate;
using testsupport::evaluateUntil;

// Each test gets its own runtime and a fresh TestSigninObject exposed as the global `signin`;
// `record` hangs both handlers on a promise, and `log` collects one entry per settlement in the
// order they arrive, which is what the tests compare.
class SigninPromises : public ::testing::Test {
 protected:
  void SetUp() override {
    object->configured = true;
    expose(runtime, "signin", object);
    // Resolutions log JSON text, with undefined spelled out because JSON.stringify(undefined)
    // gives no string; rejections log whether the reason is an Error and its message, so the tests
    // see only the message text of a native error.
    evaluate(runtime, "globalThis.log = []; globalThis.record = (p) => p.then("
                      "(v) => log.push(['resolved', v === undefined ? 'undefined' : JSON.stringify(v)]),"
                      "(e) => log.push(['rejected', e instanceof Error, e.message]))");
  }

  js::Runtime runtime;
  // Declared after `runtime`, so the object is destroyed before the runtime at the end of each
  // test.
  std::shared_ptr<TestSigninObject> object = HybridGoogleSigninBridgeSpec_base::create<TestSigninObject>();
};

TEST_F(SigninPromises, CheckPlayServicesAnswersAPromiseAlreadyResolved) {
  // Its listener ran during the call, so the shared promise was settled
  // when it was turned into a JavaScript promise.
  auto shared = object->getWrapper()->checkPlayServices(std::nullopt);
  ASSERT_FALSE(shared.hasError());
  // The wrapper's answer is inspected before JavaScript sees it: its snapshot is no longer
  // Pending, so the settlement happened inside the call.
  EXPECT_FALSE(std::holds_alternative<bridge::SharedPromise<void>::Pending>(shared.value()->snapshot()));
  // The entry is already in `log` by the end of the same evaluation, with no waiting.
  EXPECT_EQ(evaluate(runtime, "record(signin.checkPlayServices()); log"), R"([["resolved","undefined"]])");
}

TEST_F(SigninPromises, ABodyFinishingLaterOnTheExecutorResolvesOnTheJavaScriptThread) {
  // The body finishes only once the call has returned its pending promise.
  std::promise<void> callReturned;
  // The body blocks until the test signals after the first evaluation, so signIn must return a
  // pending promise; share() makes the future copyable so the lambda can hold it by value.
  object->signInAnswer = bridge::ObjectPromise<OneTapResponse>::startAsync([returned = callReturned.get_future().share()] {
    returned.wait();
    return makeOneTapResponse(OneTapResponseType::success, Variant_NullMarker_OneTapSuccessData(sampleSuccessData()));
  });
  // An empty log proves the promise was still pending when signIn returned.
  EXPECT_EQ(evaluate(runtime, "record(signin.signIn()); log"), "[]");
  callReturned.set_value();
  // The settlement starts on the executor, so the log is read through evaluateUntil with the
  // awaited text, and its answer is still compared.
  EXPECT_EQ(evaluateUntil(runtime, "log.length", "1"), "1");
  // Keys come in the order type, data, and the user id is the one sampleSuccessData supplies.
  EXPECT_EQ(evaluate(runtime, "[log[0][0], Object.keys(JSON.parse(log[0][1])), JSON.parse(log[0][1]).data.user.id]"),
            R"(["resolved",["type","data"],"1234"])");
}

TEST_F(SigninPromises, AFailingBodyRejectsWithThePrintedFormAlone) {
  // The trailing return type lets a lambda that only throws still name GetTokensResponse as its
  // result.
  object->tokensAnswer = bridge::ObjectPromise<GetTokensResponse>::startAsync([]() -> GetTokensResponse {
    throw GoogleSignInNativeError::signInRequired("No signed-in Google user. Sign in before calling getTokens().");
  });
  evaluate(runtime, "record(signin.getTokens())");
  // The message is the error's printed form alone, case name and quoted text, with none of the
  // method prefix a synchronous throw carries; the x delimiter is needed because the text contains
  // a closing parenthesis followed by a quote.
  const std::string expected =
      R"x([["rejected",true,"signInRequired(\"No signed-in Google user. Sign in before calling getTokens().\")"]])x";
  EXPECT_EQ(evaluateUntil(runtime, "log", expected), expected);
}

TEST_F(SigninPromises, APromiseRejectedBeforeTheCallReturnsIsAnAlreadyRejectedPromise) {
  // Rejected before JavaScript asks: signOut must not throw, `threw` stays false, and the
  // rejection is already in `log` when the same evaluation ends.
  object->voidAnswer->reject(std::make_exception_ptr(GoogleSignInNativeError::oneTapStartFailed("gone")));
  EXPECT_EQ(evaluate(runtime, "let threw = false; try { record(signin.signOut()) } catch (e) { threw = true } [threw, log]"),
            R"x([false,[["rejected",true,"oneTapStartFailed(\"gone\")"]]])x");
}

TEST_F(SigninPromises, ASettlementFromAnotherThreadReachesJavaScriptAfterwards) {
  // Both promises are recorded while pending; the thread then settles them, and the log's order
  // follows the order of the resolve calls.
  evaluate(runtime, "record(signin.revokeAccess('me')); record(signin.getTokens())");
  // The lambda copies the shared_ptrs, so it holds the answers on the other thread on its own.
  std::thread settler([answer = object->voidAnswer, tokens = object->tokensAnswer] {
    answer->resolve();
    tokens->resolve(GetTokensResponse("id", "access"));
  });
  settler.join();
  const std::string expected = R"([["resolved","undefined"],["resolved","{\"idToken\":\"id\",\"accessToken\":\"access\"}"]])";
  EXPECT_EQ(evaluateUntil(runtime, "log", expected), expected);
}

TEST_F(SigninPromises, AResultThatCannotBeWrittenRejectsOrThrows) {
  // The value 7 is cast into OneTapResponseType outside its cases, so writing the response to
  // JavaScript fails.
  const auto invalid = makeOneTapResponse(static_cast<OneTapResponseType>(7), std::nullopt);
  evaluate(runtime, "record(signin.signIn())");
  // Resolved after the promise was handed out, the conversion fails at delivery and the pending
  // promise rejects with the converter's message alone, without a method prefix.
  object->signInAnswer->resolve(invalid);
  const std::string message = "Cannot convert OneTapResponseType to JS - invalid value: 7!";
  EXPECT_EQ(evaluateUntil(runtime, "log", "[[\"rejected\",true,\"" + message + "\"]]"),
            "[[\"rejected\",true,\"" + message + "\"]]");
  // Already resolved: the conversion fails inside the call.
  EXPECT_EQ(evaluate(runtime, "try { signin.createAccount() } catch (e) { e.message }"),
            "\"GoogleSigninBridge.createAccount(...): " + message + "\"");
}

TEST_F(SigninPromises, AnObjectPromiseDroppedUnsettledRejectsTheBundlesPromise) {
  evaluate(runtime, "record(signin.signIn())");
  object->signInAnswer.reset();  // drops the listeners, and with them the last owners of the shared promise
  const std::string expected =
      R"([["rejected",true,"Timeouted: Promise<quorin::googlesignin::OneTapResponse> was destroyed!"]])";
  EXPECT_EQ(evaluateUntil(runtime, "log", expected), expected);
}

// Both JavaScript's global and the test's reference are dropped while the body is blocked; the
// record handler must still receive the body's result once it is released.
TEST_F(SigninPromises, ASignInStillRunningWhenTheBundleDropsTheObjectStillSettles) {
  std::promise<void> release;
  auto released = release.get_future().share();
  object->signInAnswer = bridge::ObjectPromise<OneTapResponse>::startAsync([released] {
    released.wait();
    return makeOneTapResponse(OneTapResponseType::cancelled, std::nullopt);
  });
  evaluate(runtime, "record(signin.signIn()); delete globalThis.signin");
  std::weak_ptr<TestSigninObject> watched = object;
  object.reset();
  // A trivial evaluation gives the runtime a turn after the object is gone and before the body
  // finishes.
  evaluate(runtime, "0");
  release.set_value();
  const std::string expected = R"([["resolved","{\"type\":\"cancelled\"}"]])";
  EXPECT_EQ(evaluateUntil(runtime, "log", expected), expected);
}

// No fixture here: the runtime lives in an inner scope so that settlements can arrive after it has
// shut down and after it is destroyed, while the object outlives both.
TEST(SigninPromiseDispatcher, ASettlementAfterTheRuntimeShutDownIsDroppedWithoutAWord) {
  auto object = HybridGoogleSigninBridgeSpec_base::create<TestSigninObject>();
  object->configured = true;
  // A copy of the tokens answer, resolved after the runtime's scope has closed.
  auto tokens = object->tokensAnswer;
  ::testing::internal::CaptureStderr();
  {
    js::Runtime runtime;
    expose(runtime, "signin", object);
    // Every outcome that reaches the bundle is noted through the object.
    evaluate(runtime, "const note = (what) => () => signin.revokeAccess(what);"
                      "signin.checkPlayServices().then(note('checkPlayServices'));"
                      "signin.getTokens().then(note('getTokens'), note('getTokens'));"
                      "signin.signIn().then(note('signIn'), note('signIn'))");
    // While the runtime runs, outcomes reach it.
    EXPECT_EQ(object->calls, (std::vector<std::string>{"checkPlayServices absent", "revokeAccess checkPlayServices"}));
    // The shutdown is awaited before the signIn answer is resolved, so that settlement reaches a
    // dispatcher that no longer accepts jobs.
    runtime.shutdown().wait();
    // The dispatcher is still there but takes no more jobs.
    object->signInAnswer->resolve(makeOneTapResponse(OneTapResponseType::cancelled, std::nullopt));
  }
  // The dispatcher is gone.
  std::thread settler([tokens] { tokens->resolve(GetTokensResponse("id", "access")); });
  settler.join();
  // Unchanged: neither late settlement ran a JavaScript handler, so no further revokeAccess call
  // was noted.
  EXPECT_EQ(object->calls, (std::vector<std::string>{"checkPlayServices absent", "revokeAccess checkPlayServices"}));
  // And neither wrote anything to standard error.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
