#pragma once

// A body that runs on the main thread as a C++20 coroutine and waits for
// completion handlers without blocking the main thread.
//
// Contract:
// - A `MainThreadTask<T>` does nothing until it is started (`start`) or
//   awaited by another task. `start` queues its first step on the main
//   queue and calls `completion` once, on the main thread, with the value or
//   the failure the body ended with.
// - `co_await task` inside another task runs it on the spot and resumes the
//   awaiting body with its value, or rethrows its failure there.
// - `co_await awaitCompletion<R>(begin)` suspends the body, calls
//   `begin(deliver)`, and resumes the body on the main queue once `deliver`
//   is called (from any thread); a second `deliver` is ignored. The body
//   resumes with the delivered value.
// - Work dropped because the main queue closed (the application ended) never
//   resumes its body; its completion is not called.
// Threads: a task's steps run on the main thread; `deliver` from any thread.

#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "foundation/MainQueue.h"

namespace foundation {

// What a body ended with: its value (none for void) or its failure.
template <class T>
struct TaskOutcome {
  std::optional<T> value;
  std::exception_ptr failure;
};
template <>
struct TaskOutcome<void> {
  std::exception_ptr failure;
};

template <class T>
class MainThreadTask;

namespace detail {

template <class T, class Promise>
struct TaskPromiseBase {
  TaskOutcome<T> outcome;
  std::function<void(TaskOutcome<T>)> completion;
  std::coroutine_handle<> continuation;

  std::suspend_always initial_suspend() noexcept { return {}; }

  // Hands the outcome on, frees the frame, and continues with the awaiting
  // body, if there is one.
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> handle) noexcept {
      auto& promise = handle.promise();
      auto done = std::move(promise.completion);
      auto outcome = std::move(promise.outcome);
      auto next = promise.continuation;
      handle.destroy();
      if (done) done(std::move(outcome));
      return next ? next : std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() { outcome.failure = std::current_exception(); }
};

template <class T, class Promise>
struct TaskPromise : TaskPromiseBase<T, Promise> {
  void return_value(T value) { this->outcome.value.emplace(std::move(value)); }
};
template <class Promise>
struct TaskPromise<void, Promise> : TaskPromiseBase<void, Promise> {
  void return_void() {}
};

}  // namespace detail

template <class T>
class [[nodiscard]] MainThreadTask {
 public:
  struct promise_type : detail::TaskPromise<T, promise_type> {
    MainThreadTask get_return_object() {
      return MainThreadTask(std::coroutine_handle<promise_type>::from_promise(*this));
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  MainThreadTask(MainThreadTask&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  MainThreadTask& operator=(MainThreadTask&&) = delete;
  ~MainThreadTask() {
    if (handle_) handle_.destroy();
  }

  // Runs the body from the main queue; `completion` hears how it ended.
  void start(std::function<void(TaskOutcome<T>)> completion) && {
    auto handle = std::exchange(handle_, {});
    handle.promise().completion = std::move(completion);
    // A frame whose first step never runs (the queue closed) is freed.
    struct FirstStep {
      Handle body;
      ~FirstStep() {
        if (body) body.destroy();
      }
    };
    auto step = std::make_shared<FirstStep>();
    step->body = handle;
    MainQueue::shared().post([step] { std::exchange(step->body, {}).resume(); });
  }

  // Awaiting a task runs it and resumes with its outcome.
  auto operator co_await() && {
    struct Awaiter {
      Handle child;
      TaskOutcome<T> outcome;
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
        child.promise().continuation = parent;
        child.promise().completion = [this](TaskOutcome<T> result) { outcome = std::move(result); };
        return std::exchange(child, {});
      }
      T await_resume() {
        if (outcome.failure) std::rethrow_exception(outcome.failure);
        if constexpr (!std::is_void_v<T>) return std::move(*outcome.value);
      }
    };
    return Awaiter{std::exchange(handle_, {}), {}};
  }

 private:
  explicit MainThreadTask(Handle handle) : handle_(handle) {}

  Handle handle_;
};

// Suspends the body until `deliver` is called with the answer (see above).
template <class R>
auto awaitCompletion(std::function<void(std::function<void(R)>)> begin) {
  struct State {
    std::atomic<bool> delivered{false};
    std::optional<R> value;
    std::coroutine_handle<> body;
  };
  struct Awaiter {
    std::function<void(std::function<void(R)>)> begin;
    std::shared_ptr<State> state = std::make_shared<State>();

    bool await_ready() noexcept { return false; }
    void await_suspend(std::coroutine_handle<> body) {
      state->body = body;
      begin([state = state](R value) {
        if (state->delivered.exchange(true)) return;
        state->value.emplace(std::move(value));
        MainQueue::shared().post([state] { state->body.resume(); });
      });
    }
    R await_resume() { return std::move(*state->value); }
  };
  return Awaiter{std::move(begin)};
}

}  // namespace foundation
