#pragma once

// The shared concurrent executor: one process-wide thread pool on which the
// asynchronous bodies of native modules run. It is never the main thread nor
// the JavaScript thread.
// Contract: made on first use with one thread per processor (at least two);
// never destroyed, so a thread that hands it work may outlive any object,
// the process's exit included.
// Threads: any thread may post work to it.

#include <asio/thread_pool.hpp>

namespace appframework {

asio::thread_pool& sharedConcurrentExecutor();

}  // namespace appframework
