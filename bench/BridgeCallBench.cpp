// Calls per second from JavaScript: a bare JavaScriptCore host function that
// does nothing, against bridge methods that go through the member table,
// the argument checks and conversions (a sign-in getCurrentUser answering
// null through the interface object, wrapper and module object; a method
// taking one text). Each benchmark iteration runs a loop of calls inside one
// script evaluation on the JavaScript thread. The ratios to the bare call are
// printed after the run.

#include <benchmark/benchmark.h>

#include <future>
#include <iostream>
#include <map>
#include <string>

#include "bridge/Members.h"
#include "bridge/NativeState.h"
#include "google-signin-bridge/generated/HybridGoogleSigninBridgeSpecWrapper.h"
#include "google-signin-bridge/generated/HybridGoogleSigninBridgeSpec_base.h"
#include "js/JSStringHandle.h"
#include "js/Runtime.h"
#include "js/Values.h"

namespace {

constexpr int kCallsPerIteration = 100000;

// A module object whose getCurrentUser answers null; the rest is never called.
class NullUserObject : public quorin::HybridGoogleSigninBridgeSpec_base,
                       public quorin::HybridGoogleSigninBridgeSpec_protocol {
 public:
  void configure(const quorin::OneTapConfigureParams&) override {}
  quorin::ObjectPromisePtr<void> checkPlayServices(std::optional<bool>) override { return nullptr; }
  quorin::ObjectPromisePtr<quorin::OneTapResponse> signIn() override { return nullptr; }
  quorin::ObjectPromisePtr<quorin::OneTapResponse> createAccount() override { return nullptr; }
  quorin::ObjectPromisePtr<quorin::OneTapResponse> presentExplicitSignIn() override { return nullptr; }
  quorin::ObjectPromisePtr<quorin::OneTapAuthorizationResult> requestScopes(const std::vector<std::string>&) override {
    return nullptr;
  }
  quorin::Variant_NullMarker_OneTapSuccessData getCurrentUser() override { return bridge::NullMarker(); }
  quorin::ObjectPromisePtr<quorin::GetTokensResponse> getTokens() override { return nullptr; }
  quorin::ObjectPromisePtr<void> clearCachedAccessToken(const std::string&) override { return nullptr; }
  quorin::ObjectPromisePtr<void> signOut() override { return nullptr; }
  quorin::ObjectPromisePtr<void> revokeAccess(const std::string&) override { return nullptr; }
};

// A bridge interface with one method taking one text.
class TextSink : public bridge::BridgeObject {
 public:
  TextSink() : BridgeObject("TextSink") {}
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

js::Runtime& runtime() {
  static js::Runtime* shared = [] {
    auto* made = new js::Runtime("bench");
    std::promise<void> ready;
    made->post([&](JSContextRef ctx) {
      JSObjectRef global = JSContextGetGlobalObject(ctx);
      js::JSStringHandle name("bare");
      js::setProperty(ctx, global, "bare", JSObjectMakeFunctionWithCallback(ctx, name.get(), doNothing));
      auto signin = quorin::HybridGoogleSigninBridgeSpec_base::create<NullUserObject>();
      js::setProperty(ctx, global, "signin", bridge::wrap(ctx, signin->getWrapper()->getInterfaceObject()));
      js::setProperty(ctx, global, "sink", bridge::wrap(ctx, std::make_shared<TextSink>()));
      ready.set_value();
    });
    ready.get_future().wait();
    return made;
  }();
  return *shared;
}

void evaluate(const std::string& script) {
  std::promise<void> done;
  runtime().post([&](JSContextRef ctx) {
    js::JSStringHandle source(script);
    JSValueRef exception = nullptr;
    JSEvaluateScript(ctx, source.get(), nullptr, nullptr, 1, &exception);
    if (exception) std::cerr << "benchmark script failed: " << js::toString(ctx, exception) << std::endl;
    done.set_value();
  });
  done.get_future().wait();
}

std::map<std::string, double> callsPerSecond;

void runCalls(benchmark::State& state, const std::string& name, const std::string& call) {
  const std::string loop = "for (let i = 0; i < " + std::to_string(kCallsPerIteration) + "; ++i) " + call + ";";
  evaluate(loop);  // warm up the engine's tiers
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) evaluate(loop);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  state.SetItemsProcessed(state.iterations() * kCallsPerIteration);
  callsPerSecond[name] = static_cast<double>(state.iterations()) * kCallsPerIteration / elapsed.count();
}

void BM_BareHostFunction(benchmark::State& state) { runCalls(state, "bare host function", "bare()"); }
void BM_BridgeGetCurrentUser(benchmark::State& state) {
  runCalls(state, "bridge getCurrentUser() -> null", "signin.getCurrentUser()");
}
void BM_BridgeOneTextArgument(benchmark::State& state) {
  runCalls(state, "bridge accept(text)", "sink.accept('token')");
}
void BM_BareHostFunctionOneTextArgument(benchmark::State& state) {
  runCalls(state, "bare host function (text)", "bare('token')");
}

BENCHMARK(BM_BareHostFunction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareHostFunctionOneTextArgument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BridgeGetCurrentUser)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BridgeOneTextArgument)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const double bare = callsPerSecond["bare host function"];
  if (bare <= 0) return 0;
  std::cout << "\nCalls per second, and the time of one call relative to the bare host function:\n";
  for (const auto& [name, rate] : callsPerSecond) {
    std::cout << "  " << name << ": " << static_cast<long long>(rate) << " calls/s, " << bare / rate << "x\n";
  }
  return 0;
}
