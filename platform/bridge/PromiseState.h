#pragma once

// The state both of the bridge runtime's promise types share: pending,
// resolved with a value or rejected with a failure, and two ordered lists of
// listeners, one for the value and one for the failure.
//
// Contract:
// - The first `resolve` or `reject` settles the state; under the lock it sets
//   the outcome, takes out the listeners of that outcome and clears both
//   lists, then calls those listeners in the order they were added, outside
//   the lock, on the settling thread. Settling twice is a programming error
//   and throws std::logic_error.
// - A listener added while pending is stored; added after the matching
//   outcome it is called at once on the adding thread, after the lock is
//   released; added after the other outcome it is dropped.
// Threads: every operation is safe from any thread. Listeners must be safe to
// destroy on any thread.
//
// A promise is not a task (appframework/Task.h): it is where a task's outcome
// meets code that is not a task and cannot wait, the conversion layer and the
// jobs that settle JavaScript promises. It is settled once from any thread,
// has any number of listeners, called in order, and its state can be read at
// once to answer a JavaScript promise that is already settled.

#include <exception>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace bridge {

// What a promise of T stores: T, or an empty value for a promise of nothing.
template <class T>
using PromiseValue = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T>
class PromiseState {
 public:
  using Value = PromiseValue<T>;
  using ResultListener = std::function<void(const Value&)>;
  using FailureListener = std::function<void(const std::exception_ptr&)>;

  struct Pending {};
  struct Rejected {
    std::exception_ptr failure;
  };
  // A copy of the state at one moment.
  using Snapshot = std::variant<Pending, Value, Rejected>;

  void resolve(Value value) {
    std::vector<ResultListener> listeners;
    {
      std::lock_guard lock(mutex_);
      requirePending();
      state_.template emplace<Value>(std::move(value));
      listeners.swap(resultListeners_);
      failureListeners_.clear();
    }
    const Value& settled = std::get<Value>(state_);
    for (auto& listener : listeners) listener(settled);
  }

  void reject(std::exception_ptr failure) {
    std::vector<FailureListener> listeners;
    {
      std::lock_guard lock(mutex_);
      requirePending();
      state_.template emplace<Rejected>(failure);
      listeners.swap(failureListeners_);
      resultListeners_.clear();
    }
    for (auto& listener : listeners) listener(failure);
  }

  void addResultListener(ResultListener listener) {
    {
      std::lock_guard lock(mutex_);
      if (std::holds_alternative<Pending>(state_)) {
        resultListeners_.push_back(std::move(listener));
        return;
      }
      if (!std::holds_alternative<Value>(state_)) return;
    }
    listener(std::get<Value>(state_));
  }

  void addFailureListener(FailureListener listener) {
    std::exception_ptr failure;
    {
      std::lock_guard lock(mutex_);
      if (std::holds_alternative<Pending>(state_)) {
        failureListeners_.push_back(std::move(listener));
        return;
      }
      if (!std::holds_alternative<Rejected>(state_)) return;
      failure = std::get<Rejected>(state_).failure;
    }
    listener(failure);
  }

  Snapshot snapshot() const {
    std::lock_guard lock(mutex_);
    return state_;
  }

  bool isPending() const {
    std::lock_guard lock(mutex_);
    return std::holds_alternative<Pending>(state_);
  }

 private:
  void requirePending() const {
    if (!std::holds_alternative<Pending>(state_)) throw std::logic_error("a promise was settled twice");
  }

  mutable std::mutex mutex_;
  // Written once, under the lock; a settled value is never changed again,
  // which lets listeners read it after the lock is released.
  Snapshot state_;
  std::vector<ResultListener> resultListeners_;
  std::vector<FailureListener> failureListeners_;
};

}  // namespace bridge
