#include "media/LoadingQueue.h"

#include <asio/post.hpp>

#include "foundation/BackgroundThreads.h"
#include "foundation/ThreadPool.h"

namespace media {

void dispatchLoad(std::function<void()> work) {
  // Never destroyed, only ended: a load handed over after the end is
  // dropped rather than posted to a pool that is gone.
  static foundation::ThreadPool* pool = [] {
    auto* made = new foundation::ThreadPool("loading", 2);
    foundation::BackgroundThreads::atEnd(foundation::EndStage::completionSources,
                                         [made] { made->end(foundation::ThreadPool::AtEnd::wait); });
    return made;
  }();
  asio::post(pool->context(), std::move(work));
}

}  // namespace media
