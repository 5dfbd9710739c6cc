/*
 * The pool is built on first dispatch as a function-local static, so its creation is thread-safe;
 * `asio::post` only queues the work.
 */
#include "media/LoadingQueue.h"

#include <asio/post.hpp>

#include "foundation/BackgroundThreads.h"

namespace media {

void dispatchLoad(std::function<void()> work) {
  static auto& pool = foundation::processThreadPool("loading", 2, foundation::EndStage::completionSources,
                                                    foundation::ThreadPool::AtEnd::wait);
  asio::post(pool.context(), std::move(work));
}

}  // namespace media
