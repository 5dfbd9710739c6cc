#include "media/LoadingQueue.h"

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>

namespace media {

void dispatchLoad(std::function<void()> work) {
  static asio::thread_pool pool(2);
  asio::post(pool, std::move(work));
}

}  // namespace media
