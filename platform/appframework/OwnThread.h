#pragma once

// Work that blocks (copying and hashing a file, say) inside an asynchronous
// body: it runs on a thread of its own, which the task owns and joins, while
// the task waits without holding a thread of the shared executor.
//
// Contract: `co_await onOwnThread(role, work)` runs `work` once on a new
// thread named by `role` (foundation/HostThreads.h) and resumes the task on
// its own executor with the value `work` answered, or throws what it threw.
// By then the thread has been joined. `work` is taken by reference and must
// be a named object that outlives the await (GCC 12 destroys temporaries of
// a co_await expression twice).
// Threads: from a task; `work` runs on the new thread.

#include <exception>
#include <functional>
#include <future>
#include <optional>
#include <thread>

#include "appframework/AwaitCompletion.h"
#include "appframework/Task.h"
#include "foundation/HostThreads.h"

namespace appframework {

template <class T>
Task<T> onOwnThread(const char* role, const std::function<T()>& work) {
  std::optional<T> value;
  std::exception_ptr failure;
  std::thread thread;
  CompletionStart<> start = [&](std::function<void()> deliver) {
    // The task may resume, and free what `start` captured, as soon as the
    // thread has delivered: the thread starts its work only once `thread`
    // is stored, and touches nothing of the task after delivering.
    std::promise<void> stored;
    thread = std::thread([&, deliver = std::move(deliver), begin = stored.get_future()] {
      begin.wait();
      foundation::beginHostThread(role);
      try {
        value.emplace(work());
      } catch (...) {
        failure = std::current_exception();
      }
      // The task resumes on its executor, which never drops a resumption,
      // and joins this thread there.
      deliver();
    });
    stored.set_value();
  };
  co_await awaitCompletion<>(std::move(start));
  thread.join();
  if (failure) std::rethrow_exception(failure);
  co_return std::move(*value);
}

}  // namespace appframework
