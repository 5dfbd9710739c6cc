#include "foundation/HostThreads.h"

#include <pthread.h>

#include <list>
#include <mutex>

namespace foundation {

namespace {

struct Running {
  std::mutex mutex;
  std::list<std::string> roles;
};

Running& running() {
  // Never destroyed: a thread may end while the process exits.
  static auto* shared = new Running();
  return *shared;
}

// Counts the thread from `beginHostThread` until its thread-local storage is
// released, right after its function returned.
class Membership {
 public:
  explicit Membership(std::string role) {
    std::lock_guard lock(running().mutex);
    entry_ = running().roles.insert(running().roles.end(), std::move(role));
  }
  ~Membership() {
    std::lock_guard lock(running().mutex);
    running().roles.erase(entry_);
  }
  Membership(const Membership&) = delete;
  Membership& operator=(const Membership&) = delete;

 private:
  std::list<std::string>::iterator entry_;
};

}  // namespace

void beginHostThread(std::string_view role) {
  // The kernel keeps 15 characters and refuses a longer name outright.
  const std::string name = ("quorin." + std::string(role)).substr(0, 15);
  pthread_setname_np(pthread_self(), name.c_str());
  thread_local Membership membership{std::string(role)};
}

std::vector<std::string> runningHostThreads() {
  std::lock_guard lock(running().mutex);
  return {running().roles.begin(), running().roles.end()};
}

}  // namespace foundation
