#pragma once

// The native object's side promise, which the object's asynchronous methods
// answer and the conversion layer listens to.
//
// Contract: see bridge/PromiseState.h for settling and listeners.
// - `startAsync(body)` answers a pending promise at once; the body, a task
//   (appframework/Task.h) or a plain function, is started on the shared
//   concurrent executor, never run on the calling thread; a task may move to
//   another thread on its way. When it returns, the promise is resolved with
//   its value (or nothing), when it throws, rejected with the failure, in both
//   cases on a thread of that executor after the body has finished. A task
//   destroyed without finishing (its thread's queue closed) leaves the
//   promise pending, and dropping the promise drops its listeners.
// - `makeResolved` answers a promise that is already resolved.
// - `onResult` and `onFailure` add a listener and answer the same promise.
// - A promise dropped while pending drops its listeners unsettled.
// Threads: every operation is safe from any thread.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/post.hpp>
#include <asio/use_awaitable.hpp>

#include "appframework/ConcurrentExecutor.h"
#include "appframework/Task.h"
#include "bridge/PromiseState.h"

namespace bridge {

template <class T>
class ObjectPromise : public std::enable_shared_from_this<ObjectPromise<T>> {
 public:
  using Value = PromiseValue<T>;
  using Body = std::function<T()>;

  static std::shared_ptr<ObjectPromise> create() { return std::shared_ptr<ObjectPromise>(new ObjectPromise()); }

  static std::shared_ptr<ObjectPromise> startAsync(appframework::Task<T> body) {
    auto promise = create();
    asio::co_spawn(appframework::sharedConcurrentExecutor(), settle(promise, std::move(body)), asio::detached);
    return promise;
  }
  static std::shared_ptr<ObjectPromise> startAsync(Body body) { return startAsync(call(std::move(body))); }

  static std::shared_ptr<ObjectPromise> makeResolved() requires std::is_void_v<T> {
    auto promise = create();
    promise->resolve();
    return promise;
  }
  static std::shared_ptr<ObjectPromise> makeResolved(Value value) requires(!std::is_void_v<T>) {
    auto promise = create();
    promise->resolve(std::move(value));
    return promise;
  }

  void resolve(Value value) requires(!std::is_void_v<T>) { state_.resolve(std::move(value)); }
  void resolve() requires std::is_void_v<T> { state_.resolve(Value{}); }
  void reject(std::exception_ptr failure) { state_.reject(std::move(failure)); }

  std::shared_ptr<ObjectPromise> onResult(std::function<void(const Value&)> listener) requires(!std::is_void_v<T>) {
    state_.addResultListener(std::move(listener));
    return this->shared_from_this();
  }
  std::shared_ptr<ObjectPromise> onResult(std::function<void()> listener) requires std::is_void_v<T> {
    state_.addResultListener([listener = std::move(listener)](const Value&) { listener(); });
    return this->shared_from_this();
  }
  std::shared_ptr<ObjectPromise> onFailure(std::function<void(const std::exception_ptr&)> listener) {
    state_.addFailureListener(std::move(listener));
    return this->shared_from_this();
  }

 private:
  ObjectPromise() = default;

  // Runs `body` and settles `promise` with its outcome, on the task's thread
  // once the body has finished.
  static appframework::Task<void> settle(std::shared_ptr<ObjectPromise> promise, appframework::Task<T> body) {
    // Spawned from a thread of the executor, the task would start right there.
    co_await asio::post(asio::use_awaitable);
    std::optional<Value> value;
    std::exception_ptr failure;
    try {
      if constexpr (std::is_void_v<T>) {
        co_await std::move(body);
        value.emplace();
      } else {
        value.emplace(co_await std::move(body));
      }
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) {
      promise->reject(failure);
    } else {
      promise->state_.resolve(std::move(*value));
    }
  }

  // A plain function as a task without waits.
  static appframework::Task<T> call(Body body) { co_return body(); }

  PromiseState<T> state_;
};

}  // namespace bridge
