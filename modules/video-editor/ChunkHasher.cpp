/*
 * Hashes chunks on a worker thread using a ring of `depth_` buffers, each addressed by its
 * sequence number modulo `depth_`. The caller's `nextBuffer` and `queue` advance `queued_`, the
 * worker advances `hashed_`, and both counters are guarded by `mutex_`. Buffers not yet hashed are
 * `queued_ - hashed_`, and the rest are free. The two condition variables pass the turn between
 * the threads.
 */
#include "video-editor/ChunkHasher.h"

#include <stdexcept>

#include "foundation/HostThreads.h"

namespace quorin::videoeditor {

ChunkHasher::ChunkHasher(std::size_t chunkSize, std::size_t depth)
    : chunkSize_(chunkSize),
      depth_(depth),
      buffers_(std::make_unique_for_overwrite<std::uint8_t[]>(chunkSize * depth)),
      lengths_(depth),
      thread_([this](std::stop_token stop) {
        foundation::beginHostThread("hasher");
        hashQueuedChunks(stop);
      }) {}

ChunkHasher::~ChunkHasher() = default;

std::span<std::uint8_t> ChunkHasher::nextBuffer() {
  std::unique_lock lock(mutex_);
  // With depth 4, a caller that finds no buffer free waits until 2 are free, not just 1.
  if (freeBuffers() == 0) chunkHashed_.wait(lock, [this] { return freeBuffers() >= refillBuffers(); });
  return buffer(queued_);
}

void ChunkHasher::queue(std::span<const std::uint8_t> chunk) {
  {
    std::lock_guard lock(mutex_);
    // Comparing data pointers requires the span to start at the buffer `nextBuffer` just answered.
    if (freeBuffers() == 0 || chunk.data() != buffer(queued_).data() || chunk.size() > chunkSize_) {
      throw std::logic_error("ChunkHasher::queue takes a prefix of the buffer from nextBuffer");
    }
    lengths_[queued_ % depth_] = chunk.size();
    ++queued_;
  }
  chunkQueued_.notify_one();
}

crypto::SHA256::Digest ChunkHasher::finalize() {
  std::unique_lock lock(mutex_);
  chunkHashed_.wait(lock, [this] { return hashed_ == queued_; });
  if (failure_) std::rethrow_exception(failure_);
  return hash_.finalize();
}

void ChunkHasher::hashQueuedChunks(std::stop_token stop) {
  std::unique_lock lock(mutex_);
  // The wait returns false once a stop is requested, and the extra check ends the loop even while
  // chunks are still queued, which drops them.
  while (chunkQueued_.wait(lock, stop, [this] { return hashed_ < queued_; }) && !stop.stop_requested()) {
    const auto chunk = buffer(hashed_).first(lengths_[hashed_ % depth_]);
    // Unlocking lets the caller fill other buffers meanwhile; this slot is not answered again
    // until `hashed_` passes it.
    lock.unlock();
    std::exception_ptr failure;
    try {
      hash_.update(chunk);
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    // Only the first failure is kept, and `hashed_` still advances so that `finalize` stops
    // waiting and can rethrow it.
    if (!failure_) failure_ = failure;
    ++hashed_;
    // Waking the caller only once half of the buffers are free (or all, which
    // `finalize` waits for) saves a hand-over at every chunk.
    if (freeBuffers() >= refillBuffers()) chunkHashed_.notify_one();
  }
}

std::span<std::uint8_t> ChunkHasher::buffer(std::uint64_t sequence) {
  // With depth 3 and chunkSize 1024, sequence 4 maps to slot 1, which starts at byte offset 1024.
  return {buffers_.get() + static_cast<std::size_t>(sequence % depth_) * chunkSize_, chunkSize_};
}

}  // namespace quorin::videoeditor
