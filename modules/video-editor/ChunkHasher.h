#pragma once

// SHA-256 of a sequence of chunks, hashed on a thread of its own while the
// caller reads and writes the next ones, so that staging a source costs the
// time of the hash rather than the hash plus the copy.
//
// Contract:
// - The hasher owns `depth` (at least 1) buffers of `chunkSize` bytes, made
//   once: memory does not grow with the number of chunks.
// - The caller takes a buffer with `nextBuffer`, fills a prefix of it and
//   hands that prefix to `queue`; chunks are hashed in the order queued. The
//   caller leaves a queued buffer alone until `nextBuffer` answers it again.
// - `nextBuffer` waits while every buffer is queued, and then until half of
//   them are free, so that the two threads hand over in batches rather than
//   at every chunk.
// - `finalize` waits for every queued chunk and answers the digest of all of
//   them, once; a failure of the hash is thrown there.
// - The thread starts with the hasher and is joined by its destructor on
//   every path: a chunk being hashed is finished, the rest of the queue is
//   dropped, and nothing runs once the destructor has returned.
// Threads: the caller's methods from one thread at a time; the hash runs on
// the hasher's own thread.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <span>
#include <stop_token>
#include <thread>
#include <vector>

#include "crypto/SHA256.h"

namespace quorin::videoeditor {

class ChunkHasher {
 public:
  ChunkHasher(std::size_t chunkSize, std::size_t depth);
  ~ChunkHasher();
  ChunkHasher(const ChunkHasher&) = delete;
  ChunkHasher& operator=(const ChunkHasher&) = delete;

  // The buffer for the next chunk, free of the hasher.
  std::span<std::uint8_t> nextBuffer();
  // Queues a prefix of the buffer last answered by `nextBuffer`.
  void queue(std::span<const std::uint8_t> chunk);
  // The digest of every chunk queued, in order.
  crypto::SHA256::Digest finalize();

 private:
  void hashQueuedChunks(std::stop_token stop);
  std::span<std::uint8_t> buffer(std::uint64_t sequence);
  std::size_t freeBuffers() const { return depth_ - static_cast<std::size_t>(queued_ - hashed_); }
  std::size_t refillBuffers() const { return (depth_ + 1) / 2; }

  const std::size_t chunkSize_;
  const std::size_t depth_;
  const std::unique_ptr<std::uint8_t[]> buffers_;  // `depth_` chunks, filled before they are read
  std::vector<std::size_t> lengths_;
  crypto::SHA256 hash_;

  std::mutex mutex_;
  std::condition_variable_any chunkQueued_;  // the hasher waits here for work
  std::condition_variable chunkHashed_;      // the caller waits here for buffers or the end
  std::uint64_t queued_ = 0;
  std::uint64_t hashed_ = 0;
  std::exception_ptr failure_;

  std::jthread thread_;  // last: joined before anything it uses goes
};

}  // namespace quorin::videoeditor
