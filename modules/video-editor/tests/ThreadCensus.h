#pragma once

// The threads of the test's process, to see which ones a piece of code
// leaves running: a census takes the ids of the threads that run when it is
// made, and later counts the ones that were not there.
// Threads: make and ask it on the test's thread.

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

namespace quorin::videoeditor {

class ThreadCensus {
 public:
  // A sanitizer's runtime starts a thread of its own along with the
  // process's first one: one is started and joined before the count.
  ThreadCensus() {
    std::thread([] {}).join();
    before_ = running();
  }

  // The threads running now that did not when the census was taken.
  std::size_t newThreads() const {
    std::size_t count = 0;
    for (const auto& id : running()) count += before_.contains(id) ? 0 : 1;
    return count;
  }

  // Waits up to ten seconds for every new thread to end (a joined thread
  // leaves the kernel's list a moment after the join returns); answers
  // whether they all did.
  bool newThreadsEnd() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (newThreads() > 0) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

 private:
  static std::set<std::string> running() {
    std::set<std::string> ids;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
      ids.insert(task.path().filename().string());
    }
    return ids;
  }

  std::set<std::string> before_;
};

}  // namespace quorin::videoeditor
