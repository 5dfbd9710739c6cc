#pragma once

// Starts an asynchronous body of the sign-in module object: the bridge
// runtime's `startAsync` with a body that belongs to the main thread.
//
// Contract: answers a pending promise at once. The task starts on the shared
// concurrent executor and moves to the main thread before the body's first
// step, which thus never runs on the calling thread; every step of the body
// runs on the main thread, which stays free while the body waits for the
// sign-in library. When the body has returned, the task moves back and the
// promise is resolved with its value or rejected with its failure, on a
// thread of the shared concurrent executor, as `startAsync` settles.
// Threads: any.

#include <memory>
#include <utility>

#include "appframework/RunOn.h"
#include "appframework/Task.h"
#include "bridge/ObjectPromise.h"
#include "foundation/MainExecutor.h"
#include "foundation/MainQueue.h"

namespace quorin::googlesignin {

template <class T>
std::shared_ptr<bridge::ObjectPromise<T>> startOnMainThread(appframework::Task<T> body) {
  return bridge::ObjectPromise<T>::startAsync(
      appframework::runOn(foundation::MainQueue::shared().executor(), std::move(body)));
}

}  // namespace quorin::googlesignin
