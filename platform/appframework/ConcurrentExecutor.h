#pragma once

// The shared concurrent executor: one process-wide thread pool on which the
// asynchronous bodies of native modules run. It is never the main thread nor
// the JavaScript thread.
// Contract: made on first use with one thread per processor (at least two),
// named "quorin.executor". The end of the application ends it after the
// threads that hand it completions and before the service threads
// (foundation/BackgroundThreads.h), waiting for the work queued; work posted
// after that never runs. The context itself is never destroyed, so such a
// late post is dropped rather than made to a pool that is gone.
// Threads: any thread may post work to it.

#include <asio/io_context.hpp>

namespace appframework {

asio::io_context& sharedConcurrentExecutor();

}  // namespace appframework
