#include "appframework/ConcurrentExecutor.h"

#include <algorithm>
#include <thread>

namespace appframework {

asio::thread_pool& sharedConcurrentExecutor() {
  // The media framework's threads post completions here up to their last
  // instruction, which may come after the calls that wait for them ended.
  static auto* pool = new asio::thread_pool(std::max(2u, std::thread::hardware_concurrency()));
  return *pool;
}

}  // namespace appframework
