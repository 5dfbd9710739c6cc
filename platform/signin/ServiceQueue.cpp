/*
 * Runs sign-in work on a single background thread, created on first use: post queues work onto
 * that thread's context, and isServiceThread asks the context's executor whether the caller is on
 * it.
 */
#include "signin/ServiceQueue.h"

#include <asio/post.hpp>

#include "foundation/BackgroundThreads.h"

namespace signin {

namespace {

foundation::ThreadPool& serviceThread() {
  // One thread keeps posted work in the order it was posted.
  static auto& service = foundation::processThreadPool("signin", 1, foundation::EndStage::services,
                                                       foundation::ThreadPool::AtEnd::drop);
  return service;
}

}  // namespace

void ServiceQueue::post(std::function<void()> work) {
  asio::post(serviceThread().context(), std::move(work));
}

bool ServiceQueue::isServiceThread() {
  return serviceThread().context().get_executor().running_in_this_thread();
}

}  // namespace signin
