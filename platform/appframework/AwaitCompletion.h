#pragma once

// Waiting, inside a task, for a completion handler that another component
// calls on a thread of its own.
//
// Contract: `co_await awaitCompletion<Args...>(begin)` suspends the task and
// then calls `begin(deliver)` on the task's thread. The first call of
// `deliver`, from any thread, hands its arguments to the task's executor,
// which resumes the task there: with nothing for no argument, the value for
// one, a tuple for several. Later calls of `deliver` are ignored. When the
// executor no longer runs work, or when every copy of `deliver` is dropped
// uncalled, the task is destroyed without resuming.
// Threads: `begin` runs on the task's thread; `deliver` may be called from
// any thread.

#include <asio/async_result.hpp>
#include <asio/associated_executor.hpp>
#include <asio/post.hpp>
#include <asio/use_awaitable.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

namespace appframework {

// Starts the awaited work, given the handler that completes it.
template <class... Args>
using CompletionStart = std::function<void(std::function<void(Args...)>)>;

namespace detail {

// The task's handler until the first delivery takes it out.
template <class Handler>
class PendingCompletion {
 public:
  explicit PendingCompletion(Handler handler) : handler_(std::move(handler)) {}

  // The handler for the first caller, nothing for the others.
  std::optional<Handler> take() {
    if (taken_.exchange(true)) return std::nullopt;
    return std::move(handler_);
  }

 private:
  std::atomic<bool> taken_{false};
  std::optional<Handler> handler_;
};

}  // namespace detail

// `begin` is taken by value: GCC 12 destroys some temporaries of a co_await
// expression twice, so callers pass a named object with std::move.
template <class... Args>
auto awaitCompletion(CompletionStart<Args...> begin) {
  return asio::async_initiate<const asio::use_awaitable_t<>, void(Args...)>(
      [](auto handler, CompletionStart<Args...> start) {
        using Handler = decltype(handler);
        auto executor = asio::get_associated_executor(handler);
        auto pending = std::make_shared<detail::PendingCompletion<Handler>>(std::move(handler));
        start([pending, executor](Args... args) {
          auto taken = pending->take();
          if (!taken) return;
          asio::post(executor, [handler = std::move(*taken), arguments = std::make_tuple(std::move(args)...)]() mutable {
            std::apply(std::move(handler), std::move(arguments));
          });
        });
      },
      asio::use_awaitable, std::move(begin));
}

}  // namespace appframework
