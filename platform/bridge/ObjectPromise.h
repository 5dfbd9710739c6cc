#pragma once

// The native object's side promise, which the object's asynchronous methods
// answer and the conversion layer listens to.
//
// Contract: see bridge/PromiseState.h for settling and listeners.
// - `startAsync(body)` answers a pending promise at once; the body runs as a
//   task on the shared concurrent executor, never on the calling thread; when
//   it returns, the promise is resolved with its value (or nothing), when it
//   throws, rejected with the failure, in both cases on that executor thread
//   after the body has finished.
// - `makeResolved` answers a promise that is already resolved.
// - `onResult` and `onFailure` add a listener and answer the same promise.
// - A promise dropped while pending drops its listeners unsettled.
// Threads: every operation is safe from any thread.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "bridge/PromiseState.h"
#include <asio/post.hpp>

#include "appframework/ConcurrentExecutor.h"

namespace bridge {

template <class T>
class ObjectPromise : public std::enable_shared_from_this<ObjectPromise<T>> {
 public:
  using Value = PromiseValue<T>;
  using Body = std::function<T()>;

  static std::shared_ptr<ObjectPromise> create() { return std::shared_ptr<ObjectPromise>(new ObjectPromise()); }

  static std::shared_ptr<ObjectPromise> startAsync(Body body) {
    auto promise = create();
    asio::post(appframework::sharedConcurrentExecutor(), [promise, body = std::move(body)] {
      std::exception_ptr failure;
      if constexpr (std::is_void_v<T>) {
        try {
          body();
        } catch (...) {
          failure = std::current_exception();
        }
        if (!failure) return promise->resolve();
      } else {
        std::optional<T> value;
        try {
          value.emplace(body());
        } catch (...) {
          failure = std::current_exception();
        }
        if (!failure) return promise->resolve(std::move(*value));
      }
      promise->reject(failure);
    });
    return promise;
  }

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

  PromiseState<T> state_;
};

}  // namespace bridge
