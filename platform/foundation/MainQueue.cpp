#include "foundation/MainQueue.h"

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

#include <atomic>
#include <mutex>
#include <thread>

#include "foundation/MainExecutor.h"
#include "foundation/ThreadCheck.h"

namespace foundation {

struct MainQueue::State {
  asio::io_context context;
  asio::executor_work_guard<asio::io_context::executor_type> keepAlive{context.get_executor()};
  std::atomic<std::thread::id> mainThread{std::this_thread::get_id()};
  MainQueueGate gate;
  std::atomic<bool> stopRequested{false};
};

MainQueue& MainQueue::shared() {
  // Never destroyed, only closed when the application ends: a post that
  // comes later is dropped rather than made to a queue that is gone.
  static MainQueue* queue = new MainQueue();
  return *queue;
}

namespace {
// Made while the executable loads, on the process's first thread, which is
// thereby the main thread until another is adopted: a thread that merely asks
// first must not become it.
[[maybe_unused]] MainQueue& loadTimeQueue = MainQueue::shared();
}  // namespace

MainQueue::MainQueue() : state_(std::make_unique<State>()) {}
MainQueue::~MainQueue() = default;

void MainQueue::post(std::function<void()> work) {
  executor().execute(std::move(work));
}

MainExecutor MainQueue::executor() const {
  return MainExecutor(state_->context, state_->gate);
}

bool MainQueue::sync(const std::function<void()>& work) {
  if (isMainThread()) {
    work();
    return true;
  }
  auto ran = std::make_shared<std::promise<bool>>();
  auto result = ran->get_future();
  struct Resolver {
    std::shared_ptr<std::promise<bool>> promise;
    bool done = false;
    // Dropped work (the queue closed before it ran) still releases the caller.
    ~Resolver() {
      if (!done) promise->set_value(false);
    }
  };
  auto resolver = std::make_shared<Resolver>();
  resolver->promise = ran;
  post([resolver, &work] {
    work();
    resolver->done = true;
    resolver->promise->set_value(true);
  });
  resolver.reset();
  return result.get();
}

bool MainQueue::isMainThread() const {
  return std::this_thread::get_id() == state_->mainThread.load();
}

void MainQueue::run() {
  state_->mainThread = std::this_thread::get_id();
  state_->context.restart();
  // A stop that came before the loop started still ends it.
  if (state_->stopRequested) return;
  state_->context.run();
}

void MainQueue::stop() {
  state_->stopRequested = true;
  state_->context.stop();
}

void MainQueue::waitPumping(std::shared_future<void> done) {
  assertOnMainThread();
  using namespace std::chrono_literals;
  while (done.wait_for(0s) != std::future_status::ready) {
    if (state_->context.stopped()) state_->context.restart();
    state_->context.run_one_for(5ms);
  }
}

void MainQueue::close() {
  {
    std::lock_guard lock(state_->gate.closing);
    state_->gate.closed = true;
  }
  state_->keepAlive.reset();
  state_->context.stop();
  // Run the queued wrappers, which skip their work now, so that the captures
  // are released (suspended tasks with them) and every thread waiting in
  // sync() returns.
  state_->context.restart();
  state_->context.poll();
}

void MainQueue::adoptCurrentThreadAsMain() {
  state_->mainThread = std::this_thread::get_id();
}

void MainQueue::drain() {
  assertOnMainThread();
  state_->context.restart();
  state_->context.poll();
}

}  // namespace foundation
