#include "signin/ServiceQueue.h"

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include <thread>

namespace signin {

namespace {

struct ServiceThread {
  asio::io_context context;
  asio::executor_work_guard<asio::io_context::executor_type> keepAlive{context.get_executor()};
  std::thread thread{[this] { context.run(); }};
};

ServiceThread& serviceThread() {
  // Never destroyed: answers may still be delivered while the process exits.
  static ServiceThread* service = new ServiceThread();
  return *service;
}

}  // namespace

void ServiceQueue::post(std::function<void()> work) {
  asio::post(serviceThread().context, std::move(work));
}

bool ServiceQueue::isServiceThread() {
  return std::this_thread::get_id() == serviceThread().thread.get_id();
}

}  // namespace signin
