#include "foundation/ThreadPool.h"

#include "foundation/HostThreads.h"

namespace foundation {

ThreadPool::ThreadPool(std::string role, unsigned threads) {
  threads_.reserve(threads);
  for (unsigned i = 0; i < threads; ++i) {
    threads_.emplace_back([this, role] {
      beginHostThread(role);
      context_.run();
    });
  }
}

ThreadPool::~ThreadPool() {
  end(AtEnd::wait);
}

void ThreadPool::end(AtEnd atEnd) {
  std::call_once(ended_, [&] {
    // Without the guard, run() returns once no work is left; stop() makes it
    // return after the handler that runs now.
    keepAlive_.reset();
    if (atEnd == AtEnd::drop) context_.stop();
    for (auto& thread : threads_) thread.join();
    // Whatever came in while the last thread left is never run.
    context_.stop();
  });
}

}  // namespace foundation
