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

#include <asio/async_result.hpp>
#include <asio/post.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>

#include "appframework/Task.h"
#include "foundation/HostThreads.h"

namespace appframework {

template <class T>
Task<T> onOwnThread(const char* role, const std::function<T()>& work) {
  auto executor = co_await asio::this_coro::executor;
  std::optional<T> value;
  std::exception_ptr failure;
  std::thread thread;
  co_await asio::async_initiate<const asio::use_awaitable_t<>, void()>(
      [&](auto handler) {
        auto waiting = std::make_shared<decltype(handler)>(std::move(handler));
        // The task may resume, and free this initiation, as soon as the
        // thread has posted: the thread starts its work only once `thread`
        // is stored, and nothing here touches the task after that.
        std::promise<void> stored;
        thread = std::thread([&, waiting, executor, start = stored.get_future()] {
          start.wait();
          foundation::beginHostThread(role);
          try {
            value.emplace(work());
          } catch (...) {
            failure = std::current_exception();
          }
          // The task resumes on its executor, which never drops a
          // resumption, and joins this thread there.
          asio::post(executor, [waiting]() mutable { std::move (*waiting)(); });
        });
        stored.set_value();
      },
      asio::use_awaitable);
  thread.join();
  if (failure) std::rethrow_exception(failure);
  co_return std::move(*value);
}

}  // namespace appframework
