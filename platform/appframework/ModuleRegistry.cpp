/*
 * Builds host.nativeModules: install makes each listed module with one shared AppContext, wraps
 * every function entry as a JavaScript function, and registers the shutdown hooks. An asynchronous
 * call records a pending promise in RegistryState under a fresh id, runs its body on the shared
 * concurrent executor, and posts the outcome to the runtime's job queue, where settle resolves or
 * rejects that promise by id. CallsInFlight counts calls between begin and end so the teardown
 * hook can wait for them before dropping unsettled promises. Functions hold their module and state
 * weakly; the teardown hook and running calls hold the modules strongly.
 */
#include "appframework/ModuleRegistry.h"

#include <asio/co_spawn.hpp>

#include <cstdint>
#include <iostream>
#include <map>
#include <type_traits>
#include <variant>

#include "appframework/CallsInFlight.h"
#include "appframework/ConcurrentExecutor.h"
#include "appframework/Rejection.h"
#include "js/HostFunction.h"
#include "js/Promise.h"
#include "js/ThreadCheck.h"
#include "js/Values.h"

namespace appframework {

namespace {

using Outcome = std::variant<ResultDictionary, Rejection>;

// The JavaScript value of one result value. Every kind of result value has
// its own branch: a kind added to ResultValue without one does not compile.
JSValueRef makeValue(JSContextRef ctx, const ResultValue& value) {
  // JavaScript numbers are doubles, so an int64 beyond 2^53 in magnitude comes out rounded: 2^53 +
  // 1 becomes 2^53.
  return std::visit(
      [ctx](const auto& alternative) -> JSValueRef {
        using Kind = std::decay_t<decltype(alternative)>;
        if constexpr (std::is_same_v<Kind, double>) {
          return JSValueMakeNumber(ctx, alternative);
        } else if constexpr (std::is_same_v<Kind, std::int64_t>) {
          return JSValueMakeNumber(ctx, static_cast<double>(alternative));
        } else if constexpr (std::is_same_v<Kind, bool>) {
          return JSValueMakeBoolean(ctx, alternative);
        } else if constexpr (std::is_same_v<Kind, std::string>) {
          return js::makeString(ctx, alternative);
        } else {
          // The assertion depends on Kind, so it fires only when this branch is instantiated for
          // an unhandled kind; no complete type has size 0.
          static_assert(sizeof(Kind) == 0, "a kind of result value has no JavaScript form");
        }
      },
      value);
}

JSObjectRef makeObject(JSContextRef ctx, const ResultDictionary& dictionary) {
  JSObjectRef object = JSObjectMake(ctx, nullptr, nullptr);
  for (const auto& [key, value] : dictionary) js::setProperty(ctx, object, key, makeValue(ctx, value));
  return object;
}

// What the registry keeps on the JavaScript thread: the promises of the calls
// in flight. Only the JavaScript thread touches it; other threads hold it
// weakly to post their outcomes.
class RegistryState {
 public:
  // A new pending promise and the number under which its outcome comes back.
  std::pair<std::uint64_t, JSObjectRef> addPending(JSContextRef ctx) {
    // Ids start at 0 and only grow, so an outcome posted late can never settle a different call's
    // promise.
    const std::uint64_t id = nextId_++;
    auto promise = std::make_unique<js::PendingPromise>(ctx);
    JSObjectRef object = promise->promise();
    pending_.emplace(id, std::move(promise));
    return {id, object};
  }

  void settle(JSContextRef ctx, std::uint64_t id, const Outcome& outcome) {
    auto found = pending_.find(id);
    // An id that was already settled or cleared by dropPending is ignored.
    if (found == pending_.end()) return;
    // Erasing before resolving keeps the map consistent whatever resolve or reject does; the local
    // keeps the promise alive to the end of this call.
    const auto promise = std::move(found->second);
    pending_.erase(found);
    if (const auto* result = std::get_if<ResultDictionary>(&outcome)) {
      promise->resolve(ctx, makeObject(ctx, *result));
    } else {
      promise->reject(ctx, std::get<Rejection>(outcome).makeError(ctx));
    }
  }

  // Destroys the pending promises without settling them.
  void dropPending() { pending_.clear(); }

 private:
  std::map<std::uint64_t, std::unique_ptr<js::PendingPromise>> pending_;
  std::uint64_t nextId_ = 0;
};

// Hooks run in order; a std::exception from one is logged and the next still runs, while anything
// else thrown is not caught here and leaves the loop.
void runDestroyHooks(const std::vector<std::function<void()>>& hooks) {
  for (const auto& hook : hooks) {
    try {
      hook();
    } catch (const std::exception& error) {
      std::cerr << "quorin-host: a native module's destroy hook failed: " << error.what() << std::endl;
    }
  }
}

// keepAlive lives in the coroutine frame, so the module outlives the body even if the registry
// drops it meanwhile.
Task<ResultDictionary> runCall(AsyncFunctionEntry::Call call, [[maybe_unused]] std::shared_ptr<Module> keepAlive) {
  co_return co_await call();
}

JSObjectRef makeAsyncFunction(JSContextRef ctx, js::Runtime& runtime, std::shared_ptr<const AsyncFunctionEntry> entry,
                              const std::shared_ptr<Module>& module, const std::shared_ptr<RegistryState>& state,
                              const std::shared_ptr<CallsInFlight>& calls, const std::string& moduleName) {
  // Only weak references go into the function, so a JavaScript function kept by the bundle never
  // keeps the job queue, module or state alive.
  std::weak_ptr<js::JobQueue> queue = runtime.jobQueue();
  std::weak_ptr<Module> weakModule = module;
  std::weak_ptr<RegistryState> weakState = state;
  const std::string label = moduleName + "." + entry->name;
  auto body = [entry, queue, weakModule, weakState, calls, label](
                  JSContextRef c, JSObjectRef, std::span<const JSValueRef> arguments) -> JSValueRef {
    AsyncFunctionEntry::Call call;
    try {
      // Arguments are converted here on the JavaScript thread; a conversion failure yields a
      // rejected promise and nothing is spawned.
      call = entry->prepare(c, arguments, label);
    } catch (const js::Exception& error) {
      return js::makeRejectedPromise(c, js::makeError(c, error.what(), error.kind()));
    }
    auto registry = weakState.lock();
    auto owner = weakModule.lock();
    // Checked after conversion; if either the state or the module is gone, the call rejects at
    // once.
    if (!registry || !owner) return js::makeRejectedPromise(c, js::makeError(c, label + ": the module is gone"));
    const auto [id, promise] = registry->addPending(c);
    // begin precedes the spawn, so a teardown starting now already waits for this call.
    calls->begin();
    asio::co_spawn(sharedConcurrentExecutor(), runCall(std::move(call), std::move(owner)),
                   [queue, weakState, calls, id, label](std::exception_ptr failure, ResultDictionary result) {
                     // The Rejection is built here, off the JavaScript thread, because it is plain
                     // data; the Error object is made only in settle.
                     Outcome outcome = failure ? Outcome(Rejection::from(failure, label)) : Outcome(std::move(result));
                     // With the queue gone the outcome is discarded, but end below still runs.
                     if (auto jobs = queue.lock()) {
                       jobs->post([weakState, id, outcome = std::move(outcome)](JSContextRef jsContext) {
                         // Runs on the JavaScript thread; if the state is already gone there is no
                         // promise left to settle.
                         if (auto live = weakState.lock()) live->settle(jsContext, id, outcome);
                       });
                     }
                     // end comes last, after posting, so the teardown's wait covers the whole
                     // call.
                     calls->end();
                   });
    // Answers the pending promise at once; the body may still be running.
    return promise;
  };
  return js::makeFunction(ctx, entry->name, std::move(body));
}

JSObjectRef makeSyncFunction(JSContextRef ctx, std::shared_ptr<const SyncFunctionEntry> entry,
                             const std::shared_ptr<Module>& module, const std::string& moduleName) {
  std::weak_ptr<Module> weakModule = module;
  const std::string label = moduleName + "." + entry->name;
  auto body = [entry, weakModule, label](JSContextRef c, JSObjectRef,
                                         std::span<const JSValueRef> arguments) -> JSValueRef {
    // Conversion errors leave prepare unchanged, before the liveness check.
    auto call = entry->prepare(c, arguments, label);
    const auto owner = weakModule.lock();
    // owner stays held until call returns, so the module cannot be destroyed mid-body.
    if (!owner) throw js::Exception(label + ": the module is gone");
    try {
      call();
    } catch (...) {
      // Every failure of the body, std::exception or not, reaches the bundle as an Error with a
      // code.
      throw js::ThrownValue(c, Rejection::from(std::current_exception(), label).makeError(c));
    }
    return JSValueMakeUndefined(c);
  };
  return js::makeFunction(ctx, entry->name, std::move(body));
}

}  // namespace

void ModuleRegistry::install(js::Runtime& runtime, JSContextRef ctx, JSObjectRef host,
                             const ModuleProviderBase& provider) {
  js::assertOnJavaScriptThread();
  // Entitlements are read once per install and shared by every module of this runtime.
  auto context = std::make_shared<const AppContext>(AppContext{provider.codeSignEntitlements()});
  auto state = std::make_shared<RegistryState>();
  auto calls = std::make_shared<CallsInFlight>();
  // The modules live as long as the registry's state, which the runtime's
  // teardown hook owns; calls in flight hold them too.
  auto modules = std::make_shared<std::vector<std::shared_ptr<Module>>>();
  std::vector<std::function<void()>> destroyHooks;
  JSObjectRef nativeModules = JSObjectMake(ctx, nullptr, nullptr);
  for (const auto& entry : provider.moduleClasses()) {
    auto module = entry.module.make(context);
    auto definition = module->definition();
    // A list entry named "Files" for a module whose definition says "FileSystem" appears as
    // nativeModules.Files; with two equal names the later object replaces the earlier one, though
    // both modules are kept.
    const std::string name = entry.name.value_or(definition.name);
    JSObjectRef object = JSObjectMake(ctx, nullptr, nullptr);
    for (const auto& function : definition.asyncFunctions) {
      js::setProperty(ctx, object, function->name,
                      makeAsyncFunction(ctx, runtime, function, module, state, calls, name));
    }
    for (const auto& function : definition.syncFunctions) {
      js::setProperty(ctx, object, function->name, makeSyncFunction(ctx, function, module, name));
    }
    // Only modules with a destroy hook add one; it is moved out of the definition, which is not
    // used afterwards.
    if (definition.onDestroy) destroyHooks.push_back(std::move(definition.onDestroy));
    js::setProperty(ctx, nativeModules, name, object);
    modules->push_back(std::move(module));
  }
  js::setProperty(ctx, host, "nativeModules", nativeModules);
  // The modules stop their work as soon as the shutdown begins, whatever the
  // JavaScript thread is doing; its teardown then waits until their calls
  // have ended, so that none outlives the runtime or the process's exit.
  runtime.addStopHook([destroyHooks = std::move(destroyHooks)] { runDestroyHooks(destroyHooks); });
  // Capturing modules keeps every module alive until teardown; the wait comes before dropPending,
  // so no call is still running when the promises are cleared.
  runtime.addTeardownHook([state, calls, modules](JSContextRef) {
    calls->waitUntilNone();
    state->dropPending();
  });
}

void installNativeModules(js::Runtime& runtime, JSContextRef ctx, JSObjectRef host) {
  js::assertOnJavaScriptThread();
  // Without a registered provider a base instance is used, whose empty list leaves
  // host.nativeModules an empty object.
  if (const auto provider = ModuleProviderBase::registeredProvider()) {
    ModuleRegistry::install(runtime, ctx, host, *provider);
  } else {
    ModuleRegistry::install(runtime, ctx, host, ModuleProviderBase());
  }
}

}  // namespace appframework
