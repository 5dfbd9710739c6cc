// Bridge method calls from JavaScript against a bare JavaScriptCore host
// function, side by side in one run: a sign-in getCurrentUser answering null
// (through the interface object, wrapper and module object) against a bare
// function taking nothing, and a method taking one text against a bare
// function taking the same text. For scale, a bare function that only reads
// its text through the engine's API (type test, string copy, UTF-8, release)
// is measured against the same peer: the part of a text call that is the
// engine's alone.
//
// Each benchmark iteration runs a loop of bare calls and then a loop of
// bridge calls inside one script evaluation each, on the JavaScript thread,
// so that both loops of a pair see the same load on a busy machine. The
// figure of a pair is the median over the iterations of the bridge loop's
// time divided by the bare loop's; it is printed after the run against its
// goal.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "bridge/Members.h"
#include "bridge/NativeState.h"
#include "google-signin-bridge/generated/HybridGoogleSigninBridgeSpecWrapper.h"
#include "google-signin-bridge/generated/HybridGoogleSigninBridgeSpec_base.h"
#include "js/JSStringHandle.h"
#include "js/Runtime.h"
#include "js/Values.h"

namespace {

constexpr int kCallsPerLoop = 100000;

// A module object whose getCurrentUser answers null; the rest is never called.
class NullUserObject : public quorin::googlesignin::HybridGoogleSigninBridgeSpec_base,
                       public quorin::googlesignin::HybridGoogleSigninBridgeSpec_protocol {
 public:
  void configure(const quorin::googlesignin::OneTapConfigureParams&) override {}
  quorin::googlesignin::ObjectPromisePtr<void> checkPlayServices(std::optional<bool>) override { return nullptr; }
  quorin::googlesignin::ObjectPromisePtr<quorin::googlesignin::OneTapResponse> signIn() override { return nullptr; }
  quorin::googlesignin::ObjectPromisePtr<quorin::googlesignin::OneTapResponse> createAccount() override {
    return nullptr;
  }
  quorin::googlesignin::ObjectPromisePtr<quorin::googlesignin::OneTapResponse> presentExplicitSignIn() override {
    return nullptr;
  }
  quorin::googlesignin::ObjectPromisePtr<quorin::googlesignin::OneTapAuthorizationResult> requestScopes(
      const std::vector<std::string>&) override {
    return nullptr;
  }
  quorin::googlesignin::Variant_NullMarker_OneTapSuccessData getCurrentUser() override { return bridge::NullMarker(); }
  quorin::googlesignin::ObjectPromisePtr<quorin::googlesignin::GetTokensResponse> getTokens() override {
    return nullptr;
  }
  quorin::googlesignin::ObjectPromisePtr<void> clearCachedAccessToken(const std::string&) override { return nullptr; }
  quorin::googlesignin::ObjectPromisePtr<void> signOut() override { return nullptr; }
  quorin::googlesignin::ObjectPromisePtr<void> revokeAccess(const std::string&) override { return nullptr; }
};

// A bridge interface with one method taking one text.
class TextSink : public bridge::BridgeObject {
 public:
  static constexpr const char* kObjectName = "TextSink";

  TextSink() : BridgeObject(kObjectName) {}
  virtual void accept(const std::string& text) { length_ = text.size(); }
  void registerMethods() override {
    BridgeObject::registerMethods();
    registerMembers<TextSink>(
        [](bridge::MemberTable& table) { table.addMethod(bridge::method<TextSink>("accept", &TextSink::accept)); });
  }

 private:
  size_t length_ = 0;
};

JSValueRef doNothing(JSContextRef ctx, JSObjectRef, JSObjectRef, size_t, const JSValueRef[], JSValueRef*) {
  return JSValueMakeUndefined(ctx);
}

// What any native function must do to have its text argument in hand.
JSValueRef readText(JSContextRef ctx, JSObjectRef, JSObjectRef, size_t count, const JSValueRef arguments[],
                    JSValueRef*) {
  if (count == 1 && JSValueIsString(ctx, arguments[0])) {
    JSStringRef text = JSValueToStringCopy(ctx, arguments[0], nullptr);
    char utf8[64];
    JSStringGetUTF8CString(text, utf8, sizeof utf8);
    JSStringRelease(text);
    benchmark::DoNotOptimize(utf8);
  }
  return JSValueMakeUndefined(ctx);
}

js::Runtime& runtime() {
  static js::Runtime* shared = [] {
    auto* made = new js::Runtime("bench");
    std::promise<void> ready;
    made->post([&](JSContextRef ctx) {
      JSObjectRef global = JSContextGetGlobalObject(ctx);
      const std::pair<const char*, JSObjectCallAsFunctionCallback> bareFunctions[] = {{"bare", doNothing},
                                                                                       {"reader", readText}};
      for (const auto& [name, callback] : bareFunctions) {
        js::JSStringHandle handle(name);
        js::setProperty(ctx, global, name, JSObjectMakeFunctionWithCallback(ctx, handle.get(), callback));
      }
      auto signin = quorin::googlesignin::HybridGoogleSigninBridgeSpec_base::create<NullUserObject>();
      js::setProperty(ctx, global, "signin", bridge::wrap(ctx, signin->getWrapper()->getInterfaceObject()));
      js::setProperty(ctx, global, "sink", bridge::wrap(ctx, std::make_shared<TextSink>()));
      ready.set_value();
    });
    ready.get_future().wait();
    return made;
  }();
  return *shared;
}

// Seconds that one evaluation of the script takes on the JavaScript thread.
double secondsOf(const std::string& script) {
  std::promise<double> seconds;
  runtime().post([&](JSContextRef ctx) {
    js::JSStringHandle source(script);
    JSValueRef exception = nullptr;
    const auto start = std::chrono::steady_clock::now();
    JSEvaluateScript(ctx, source.get(), nullptr, nullptr, 1, &exception);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (exception) std::cerr << "benchmark script failed: " << js::toString(ctx, exception) << std::endl;
    seconds.set_value(elapsed.count());
  });
  return seconds.get_future().get();
}

std::string loopOf(const std::string& call) {
  return "for (let i = 0; i < " + std::to_string(kCallsPerLoop) + "; ++i) " + call + ";";
}

// A pair of calls and the most the second may cost in units of the first
// (none for a figure given for scale).
struct Goal {
  std::string name;
  std::string bareCall;
  std::string bridgeCall;
  std::string peer;
  std::optional<double> limit;
  double ratio = 0;
};

std::vector<Goal> goals = {
    {"bridge getCurrentUser() -> null", "bare()", "signin.getCurrentUser()", "a bare host function", 2.0},
    {"bridge call with one text", "bare('token')", "sink.accept('token')", "a bare host function taking the same text",
     2.0},
    {"bare host function reading its text", "bare('token')", "reader('token')",
     "a bare host function taking the same text", std::nullopt},
};

void comparePair(benchmark::State& state, Goal* goal) {
  const std::string bare = loopOf(goal->bareCall);
  const std::string bridge = loopOf(goal->bridgeCall);
  secondsOf(bare);  // warm up the engine's tiers
  secondsOf(bridge);
  std::vector<double> ratios;
  double bareSeconds = 0;
  double bridgeSeconds = 0;
  for (auto _ : state) {
    const double bareTime = secondsOf(bare);
    const double bridgeTime = secondsOf(bridge);
    bareSeconds += bareTime;
    bridgeSeconds += bridgeTime;
    ratios.push_back(bridgeTime / bareTime);
  }
  std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
  goal->ratio = ratios[ratios.size() / 2];
  const double calls = static_cast<double>(state.iterations()) * kCallsPerLoop;
  state.counters["bare_ns"] = bareSeconds / calls * 1e9;
  state.counters["bridge_ns"] = bridgeSeconds / calls * 1e9;
  state.counters["ratio"] = goal->ratio;
}

BENCHMARK_CAPTURE(comparePair, getCurrentUser, &goals[0])->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(comparePair, oneText, &goals[1])->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(comparePair, engineReadingText, &goals[2])->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::cout << "\nTime of one call, the median over the rounds of a pair:\n";
  for (const auto& goal : goals) {
    if (goal.ratio <= 0) continue;
    std::cout << "  " << goal.name << ": " << goal.ratio << "x " << goal.peer;
    if (goal.limit) {
      std::cout << " (goal: at most " << *goal.limit << "x) " << (goal.ratio <= *goal.limit ? "met" : "NOT MET");
    } else {
      std::cout << " (for scale)";
    }
    std::cout << "\n";
  }
  return 0;
}
