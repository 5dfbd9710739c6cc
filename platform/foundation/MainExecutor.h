#pragma once

// The main queue's executor: what Asio's tasks and handlers are given to run
// on the main thread (`MainQueue::shared().executor()`).
//
// Contract:
// - `execute` queues work behind everything already posted to the main queue
//   and never runs it inline, not even on the main thread.
// - Once the main queue has closed, work handed over is destroyed at once on
//   the calling thread without running, and work still queued is destroyed
//   without running when the queue closes. A task suspended on this executor
//   is thereby destroyed, never resumed: its frames and their locals are
//   released.
// - Copies compare equal when they belong to the same queue.
// Threads: any thread may hand work over; work runs on the main thread.

#include <asio/execution/blocking.hpp>
#include <asio/execution/context.hpp>
#include <asio/execution_context.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include <atomic>
#include <mutex>
#include <type_traits>
#include <utility>

namespace foundation {

// Whether the main queue still takes work. Owned by the main queue.
struct MainQueueGate {
  std::mutex closing;  // orders hand-overs against the closing
  std::atomic<bool> closed{false};
};

class MainExecutor {
 public:
  MainExecutor(asio::io_context& context, MainQueueGate& gate) : context_(&context), gate_(&gate) {}

  // Queues `work` on the main thread, or destroys it when the queue closed.
  template <class Work>
  void execute(Work&& work) const {
    using Stored = std::decay_t<Work>;
    std::unique_lock lock(gate_->closing);
    if (gate_->closed) {
      lock.unlock();
      // Destroyed here, outside the lock: destroying a task's handler hands
      // the destruction of its frames to this executor again.
      [[maybe_unused]] Stored dropped(std::forward<Work>(work));
      return;
    }
    asio::post(*context_, [gate = gate_, stored = Stored(std::forward<Work>(work))]() mutable {
      if (!gate->closed) std::move(stored)();
    });
  }

  asio::execution_context& query(asio::execution::context_t) const noexcept { return *context_; }
  static constexpr asio::execution::blocking_t query(asio::execution::blocking_t) noexcept {
    return asio::execution::blocking.never;
  }
  MainExecutor require(asio::execution::blocking_t::never_t) const noexcept { return *this; }

  friend bool operator==(const MainExecutor& a, const MainExecutor& b) noexcept { return a.context_ == b.context_; }
  friend bool operator!=(const MainExecutor& a, const MainExecutor& b) noexcept { return !(a == b); }

 private:
  asio::io_context* context_;
  MainQueueGate* gate_;
};

}  // namespace foundation
