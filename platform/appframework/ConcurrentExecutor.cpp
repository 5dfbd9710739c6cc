#include "appframework/ConcurrentExecutor.h"

#include <algorithm>
#include <thread>

namespace appframework {

asio::thread_pool& sharedConcurrentExecutor() {
  static asio::thread_pool pool(std::max(2u, std::thread::hardware_concurrency()));
  return pool;
}

}  // namespace appframework
