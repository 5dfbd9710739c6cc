/*
 * Builds the shared pool lazily on first call and hands out its io_context.
 */
#include "appframework/ConcurrentExecutor.h"

#include <algorithm>
#include <thread>

#include "foundation/BackgroundThreads.h"

namespace appframework {

asio::io_context& sharedConcurrentExecutor() {
  // When hardware_concurrency reports 0 or 1, std::max still gives two threads.
  static auto& pool =
      foundation::processThreadPool("executor", std::max(2u, std::thread::hardware_concurrency()),
                                    foundation::EndStage::sharedExecutor, foundation::ThreadPool::AtEnd::wait);
  return pool.context();
}

}  // namespace appframework
