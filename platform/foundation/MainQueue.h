#pragma once

// The main queue: the run loop of the main thread.
//
// Contract:
// - `run()` is called once, by `UIApplicationMain`, on the thread that becomes
//   the main thread; it runs posted work in order until `stop()`. Until a
//   thread runs the loop or adopts the main thread, the main thread is the
//   process's first thread (the queue is made while the executable loads).
// - `post` queues work from any thread. Work posted after the queue closed
//   (once the application has ended) is dropped.
// - `executor()` is the same queue as an Asio executor, on which tasks run
//   on the main thread (foundation/MainExecutor.h); work handed to it is
//   ordered with posted work and dropped in the same way.
// - `sync` runs work on the main thread and waits for it. Called on the main
//   thread it runs the work inline, so it never deadlocks itself. It answers
//   false when the work could not run because the main queue has closed.
// - `waitPumping` lets the main thread wait for another thread while still
//   running main-queue work, so that a thread which hands work to the main
//   thread synchronously can finish (used while the runtime shuts down).
// Threads: every method may be called from any thread unless it says so.

#include <chrono>
#include <functional>
#include <future>
#include <memory>

namespace foundation {

class MainExecutor;

class MainQueue {
 public:
  static MainQueue& shared();

  void post(std::function<void()> work);
  MainExecutor executor() const;
  bool sync(const std::function<void()>& work);
  bool isMainThread() const;

  // Main thread only. Runs work until stop() or close().
  void run();
  // Ends run() after the work that is running now.
  void stop();
  // Main thread only: runs queued work until `done` is ready.
  void waitPumping(std::shared_future<void> done);
  // Drops queued work and refuses more.
  void close();

  // Makes the calling thread the main thread without running the loop; for
  // tests that drive the main thread by hand.
  void adoptCurrentThreadAsMain();
  // Runs the work queued now, without waiting for more (main thread only).
  void drain();

  MainQueue(const MainQueue&) = delete;
  MainQueue& operator=(const MainQueue&) = delete;

 private:
  MainQueue();
  ~MainQueue();

  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace foundation
