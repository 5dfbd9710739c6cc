#pragma once

// The interface side's promise: held through shared ownership by the code
// that settles it and by the JavaScript promise made from it.
//
// Contract: see bridge/PromiseState.h for settling and listeners. When the
// last owner releases a promise that is still pending, the promise rejects
// itself with the text "Timeouted: Promise<T> was destroyed!" (T the readable
// name of the result type), so a JavaScript promise waiting on it is told.
// Threads: every operation is safe from any thread; listeners run on the
// settling thread (or the adding one, for a promise already settled).

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "bridge/PromiseState.h"
#include "bridge/TypeName.h"

namespace bridge {

template <class T>
class SharedPromise {
 public:
  using Value = PromiseValue<T>;
  using Snapshot = typename PromiseState<T>::Snapshot;
  using Pending = typename PromiseState<T>::Pending;
  using Rejected = typename PromiseState<T>::Rejected;

  static std::shared_ptr<SharedPromise> create() { return std::shared_ptr<SharedPromise>(new SharedPromise()); }

  ~SharedPromise() {
    if (!state_.isPending()) return;
    state_.reject(std::make_exception_ptr(
        std::runtime_error("Timeouted: Promise<" + readableTypeName<T>() + "> was destroyed!")));
  }

  SharedPromise(const SharedPromise&) = delete;
  SharedPromise& operator=(const SharedPromise&) = delete;

  void resolve(Value value) requires(!std::is_void_v<T>) { state_.resolve(std::move(value)); }
  void resolve() requires std::is_void_v<T> { state_.resolve(Value{}); }
  void reject(std::exception_ptr failure) { state_.reject(std::move(failure)); }

  void addOnResolvedListener(std::function<void(const Value&)> listener) requires(!std::is_void_v<T>) {
    state_.addResultListener(std::move(listener));
  }
  void addOnResolvedListener(std::function<void()> listener) requires std::is_void_v<T> {
    state_.addResultListener([listener = std::move(listener)](const Value&) { listener(); });
  }
  void addOnRejectedListener(std::function<void(const std::exception_ptr&)> listener) {
    state_.addFailureListener(std::move(listener));
  }

  // The state at this moment, read under the lock.
  Snapshot snapshot() const { return state_.snapshot(); }

 private:
  SharedPromise() = default;

  PromiseState<T> state_;
};

}  // namespace bridge
