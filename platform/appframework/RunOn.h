#pragma once

// The explicit hop of a task from one thread to another.
//
// Contract: `co_await runOn(executor, task)` runs `task` on `executor` and
// resumes the awaiting task on its own executor once `task` has finished,
// with the value `task` returned or rethrowing its failure. Unlike awaiting
// `asio::co_spawn(..., asio::use_awaitable)` directly, the value needs no
// default constructor. When `executor` destroys `task` without finishing it
// (the main queue closed), the awaiting task is destroyed too, never resumed.
// Threads: awaited from a task on any executor.

#include <asio/co_spawn.hpp>
#include <asio/use_awaitable.hpp>

#include <optional>
#include <type_traits>
#include <utility>

#include "appframework/Task.h"

namespace appframework {

namespace detail {

template <class T>
Task<void> storeResult(Task<T> task, std::optional<T>& result) {
  result.emplace(co_await std::move(task));
}

}  // namespace detail

template <class Executor, class T>
Task<T> runOn(Executor executor, Task<T> task) {
  if constexpr (std::is_void_v<T>) {
    co_await asio::co_spawn(executor, std::move(task), asio::use_awaitable);
  } else {
    std::optional<T> result;
    co_await asio::co_spawn(executor, detail::storeResult(std::move(task), result), asio::use_awaitable);
    co_return std::move(*result);
  }
}

}  // namespace appframework
