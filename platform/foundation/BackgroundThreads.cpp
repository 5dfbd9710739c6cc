/*
 * Keeps a process-wide list of end callbacks, each tagged with a stage, under a mutex. `atEnd`
 * adds to the list, or runs the callback at once after `endAll` has started. `endAll` sets the
 * ended flag, takes the list, sorts it by stage and runs each callback outside the lock.
 */
#include "foundation/BackgroundThreads.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace foundation {

namespace {

struct Registry {
  std::mutex mutex;
  bool ended = false;
  std::vector<std::pair<EndStage, std::function<void()>>> ends;
};

Registry& registry() {
  // Never destroyed: a registration may come from a thread that is still
  // being made while the process exits.
  static auto* shared = new Registry();
  return *shared;
}

}  // namespace

void BackgroundThreads::atEnd(EndStage stage, std::function<void()> end) {
  auto& shared = registry();
  {
    std::lock_guard lock(shared.mutex);
    // The callback runs outside the lock, so an end that registers another does not deadlock on
    // the non-recursive mutex.
    if (!shared.ended) {
      shared.ends.emplace_back(stage, std::move(end));
      return;
    }
  }
  end();
}

void BackgroundThreads::endAll() {
  auto& shared = registry();
  std::vector<std::pair<EndStage, std::function<void()>>> ends;
  {
    std::lock_guard lock(shared.mutex);
    // A second call finds the flag set and returns, so each end runs once.
    if (shared.ended) return;
    shared.ended = true;
    ends.swap(shared.ends);
  }
  // Stable sort keeps registration order within a stage; the stages run in enum order.
  std::stable_sort(ends.begin(), ends.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [stage, end] : ends) end();
}

ThreadPool& processThreadPool(std::string role, unsigned threads, EndStage stage, ThreadPool::AtEnd atEnd) {
  // The pool is never deleted, so the returned reference stays valid after its end.
  auto* pool = new ThreadPool(std::move(role), threads);
  BackgroundThreads::atEnd(stage, [pool, atEnd] { pool->end(atEnd); });
  return *pool;
}

}  // namespace foundation
