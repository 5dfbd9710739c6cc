#pragma once

// Starts an asynchronous body of the sign-in module object: the bridge
// runtime's `startAsync` for bodies that run on the main thread as
// coroutines.
//
// Contract: answers a pending promise at once; the body's first step runs
// from the main queue, never on the calling thread; while it waits for the
// sign-in library the main thread stays free. When the body has returned,
// the promise is resolved with its value or rejected with its failure, on a
// thread of the shared concurrent executor, as `startAsync` settles.
// Threads: any.

#include <memory>
#include <utility>

#include <asio/post.hpp>

#include "appframework/ConcurrentExecutor.h"
#include "bridge/ObjectPromise.h"
#include "foundation/MainThreadTask.h"

namespace quorin::googlesignin {

template <class T>
std::shared_ptr<bridge::ObjectPromise<T>> startOnMainThread(foundation::MainThreadTask<T> body) {
  auto promise = bridge::ObjectPromise<T>::create();
  std::move(body).start([promise](foundation::TaskOutcome<T> outcome) {
    asio::post(appframework::sharedConcurrentExecutor(), [promise, outcome = std::move(outcome)]() mutable {
      if (outcome.failure) return promise->reject(outcome.failure);
      if constexpr (std::is_void_v<T>) {
        promise->resolve();
      } else {
        promise->resolve(std::move(*outcome.value));
      }
    });
  });
  return promise;
}

}  // namespace quorin::googlesignin
