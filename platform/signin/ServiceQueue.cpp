#include "signin/ServiceQueue.h"

#include <asio/post.hpp>

#include "foundation/BackgroundThreads.h"
#include "foundation/ThreadPool.h"

namespace signin {

namespace {

foundation::ThreadPool& serviceThread() {
  // Never destroyed, only ended: an answer posted after the end is dropped
  // rather than posted to a thread that is gone.
  static foundation::ThreadPool* service = [] {
    auto* made = new foundation::ThreadPool("signin", 1);
    foundation::BackgroundThreads::atEnd(foundation::EndStage::services,
                                         [made] { made->end(foundation::ThreadPool::AtEnd::drop); });
    return made;
  }();
  return *service;
}

}  // namespace

void ServiceQueue::post(std::function<void()> work) {
  asio::post(serviceThread().context(), std::move(work));
}

bool ServiceQueue::isServiceThread() {
  return serviceThread().context().get_executor().running_in_this_thread();
}

}  // namespace signin
