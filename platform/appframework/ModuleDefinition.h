#pragma once

// A native module's definition, as the module builds it with
// `ModuleDefinitionBuilder`: its JavaScript name, its asynchronous and
// synchronous functions and its destroy hook.
//
// Contract:
// - An asynchronous function's body takes its declared arguments (each one
//   std::string, double or bool) and returns `Task<ResultDictionary>`; the
//   module interface converts the arguments on the JavaScript thread, then
//   runs the body on the shared concurrent executor and settles the bundle's
//   promise with its result or failure.
// - A synchronous function's body takes its declared arguments, returns
//   nothing, and runs on the JavaScript thread.
// - The destroy hook runs once, when the runtime shuts down: on the thread
//   that shuts it down, as the shutdown begins, while the JavaScript thread
//   may still be running one of the module's functions. It should make the
//   module's calls in flight end soon, since the shutdown waits for them.
// - `prepare` converts the bundle's arguments (throwing the TypeError of
//   ArgumentConversion.h) and answers the call, ready to run; the bodies are
//   kept by copy, so whatever they capture must outlive the calls in flight
//   (the module registry keeps the module alive for them).
// Threads: built on the JavaScript thread; the entries are immutable after.

#include <JavaScriptCore/JavaScript.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "appframework/ArgumentConversion.h"
#include "appframework/ResultDictionary.h"
#include "appframework/Task.h"

namespace appframework {

struct AsyncFunctionEntry {
  using Call = std::function<Task<ResultDictionary>()>;
  std::string name;
  std::function<Call(JSContextRef, std::span<const JSValueRef>, const std::string& label)> prepare;
};

struct SyncFunctionEntry {
  using Call = std::function<void()>;
  std::string name;
  std::function<Call(JSContextRef, std::span<const JSValueRef>, const std::string& label)> prepare;
};

struct ModuleDefinition {
  std::string name;
  std::vector<std::shared_ptr<const AsyncFunctionEntry>> asyncFunctions;
  std::vector<std::shared_ptr<const SyncFunctionEntry>> syncFunctions;
  std::function<void()> onDestroy;
};

namespace detail {

template <class F>
struct CallableTraits : CallableTraits<decltype(&F::operator())> {};
template <class C, class R, class... A>
struct CallableTraits<R (C::*)(A...) const> {
  using Result = R;
  using Arguments = std::tuple<std::decay_t<A>...>;
};
template <class C, class R, class... A>
struct CallableTraits<R (C::*)(A...)> : CallableTraits<R (C::*)(A...) const> {};

// Converts the bundle's arguments to the body's declared types and binds them.
template <class Result, class Body, class... A, std::size_t... I>
std::function<Result()> bindArguments(const Body& body, [[maybe_unused]] JSContextRef ctx,
                                      std::span<const JSValueRef> arguments,
                                      const std::string& label, std::tuple<A...>*, std::index_sequence<I...>) {
  checkArgumentCount(arguments, sizeof...(A), label);
  std::tuple<A...> converted{convertArgument<A>(ctx, arguments[I], label, I + 1)...};
  return [body, converted = std::move(converted)]() mutable -> Result { return std::apply(body, converted); };
}

template <class Result, class Body>
auto preparer(Body body) {
  using Arguments = typename CallableTraits<Body>::Arguments;
  return [body = std::move(body)](JSContextRef ctx, std::span<const JSValueRef> arguments, const std::string& label) {
    return bindArguments<Result>(body, ctx, arguments, label, static_cast<Arguments*>(nullptr),
                                 std::make_index_sequence<std::tuple_size_v<Arguments>>());
  };
}

}  // namespace detail

class ModuleDefinitionBuilder {
 public:
  // The name under which the bundle finds the module in host.nativeModules.
  ModuleDefinitionBuilder& Name(std::string name) {
    definition_.name = std::move(name);
    return *this;
  }

  // An asynchronous function; `body` is a coroutine returning
  // Task<ResultDictionary>.
  template <class Body>
  ModuleDefinitionBuilder& AsyncFunction(std::string name, Body body) {
    static_assert(std::is_same_v<typename detail::CallableTraits<Body>::Result, Task<ResultDictionary>>,
                  "an asynchronous function returns Task<ResultDictionary>");
    definition_.asyncFunctions.push_back(std::make_shared<const AsyncFunctionEntry>(
        AsyncFunctionEntry{std::move(name), detail::preparer<Task<ResultDictionary>>(std::move(body))}));
    return *this;
  }

  // A synchronous function; `body` returns nothing.
  template <class Body>
  ModuleDefinitionBuilder& Function(std::string name, Body body) {
    static_assert(std::is_void_v<typename detail::CallableTraits<Body>::Result>,
                  "a synchronous function returns nothing");
    definition_.syncFunctions.push_back(std::make_shared<const SyncFunctionEntry>(
        SyncFunctionEntry{std::move(name), detail::preparer<void>(std::move(body))}));
    return *this;
  }

  // The hook the runtime calls once when it destroys its modules.
  ModuleDefinitionBuilder& OnDestroy(std::function<void()> hook) {
    definition_.onDestroy = std::move(hook);
    return *this;
  }

  ModuleDefinition build() { return std::move(definition_); }

 private:
  ModuleDefinition definition_;
};

}  // namespace appframework
