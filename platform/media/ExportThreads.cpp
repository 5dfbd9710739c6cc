#include "media/ExportThreads.h"

#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "foundation/BackgroundThreads.h"
#include "foundation/HostThreads.h"

namespace media {

namespace {

struct Running {
  std::thread thread;
  bool finished = false;  // guarded by Threads::mutex
};

struct Threads {
  Threads() {
    foundation::BackgroundThreads::atEnd(foundation::EndStage::completionSources, [this] { joinAll(); });
  }
  // A process that never ends its background threads (a test) still joins
  // the last ones when it exits.
  ~Threads() { joinAll(); }

  std::mutex mutex;
  bool ended = false;
  std::list<Running> running;

  // Joins, outside the lock, the threads whose work has finished.
  void joinFinished() {
    std::list<Running> finished;
    {
      std::lock_guard lock(mutex);
      for (auto it = running.begin(); it != running.end();) {
        const auto next = std::next(it);
        if (it->finished) finished.splice(finished.end(), running, it);
        it = next;
      }
    }
    for (auto& done : finished) done.thread.join();
  }

  void joinAll() {
    std::list<Running> all;
    {
      std::lock_guard lock(mutex);
      ended = true;
      all.swap(running);
    }
    for (auto& each : all) each.thread.join();
  }
};

Threads& threads() {
  static Threads shared;
  return shared;
}

}  // namespace

void ExportThreads::start(std::function<void()> work) {
  auto& shared = threads();
  shared.joinFinished();
  std::unique_lock lock(shared.mutex);
  if (shared.ended) {
    lock.unlock();
    work();
    return;
  }
  auto& entry = shared.running.emplace_back();
  entry.thread = std::thread([&shared, &entry, work = std::move(work)]() mutable {
    foundation::beginHostThread("export");
    work();
    work = nullptr;  // what the work holds goes before the thread counts as finished
    std::lock_guard finishing(shared.mutex);
    entry.finished = true;
  });
}

}  // namespace media
