#include "media/LoadingQueue.h"

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>

namespace media {

void dispatchLoad(std::function<void()> work) {
  // Never destroyed: a thread of another pool may hand a load over up to its
  // last instruction, which can come after the process began to exit.
  static auto* pool = new asio::thread_pool(2);
  asio::post(*pool, std::move(work));
}

}  // namespace media
