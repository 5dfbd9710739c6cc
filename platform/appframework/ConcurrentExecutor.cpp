#include "appframework/ConcurrentExecutor.h"

#include <algorithm>
#include <thread>

#include "foundation/BackgroundThreads.h"
#include "foundation/ThreadPool.h"

namespace appframework {

asio::io_context& sharedConcurrentExecutor() {
  static foundation::ThreadPool* pool = [] {
    auto* made = new foundation::ThreadPool("executor", std::max(2u, std::thread::hardware_concurrency()));
    foundation::BackgroundThreads::atEnd(foundation::EndStage::sharedExecutor,
                                         [made] { made->end(foundation::ThreadPool::AtEnd::wait); });
    return made;
  }();
  return pool->context();
}

}  // namespace appframework
