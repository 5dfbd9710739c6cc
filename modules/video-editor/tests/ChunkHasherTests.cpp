// The chunk hasher against a one-piece SHA-256 of the same bytes, for ring
// depths that wrap many times and chunks of every length up to a buffer's;
// and its thread, which must end with the hasher whatever is still queued.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "crypto/SHA256.h"
#include "video-editor/ChunkHasher.h"
#include "video-editor/tests/ThreadCensus.h"

namespace quorin::videoeditor {
namespace {

constexpr std::size_t kChunkSize = 4096;

TEST(ChunkHasherTest, DigestsEveryChunkInTheOrderQueued) {
  std::mt19937 random(20240611);
  for (const std::size_t depth : {1u, 2u, 3u, 8u}) {
    ChunkHasher hasher(kChunkSize, depth);
    std::string message;
    for (int chunk = 0; chunk < 200; ++chunk) {
      const auto buffer = hasher.nextBuffer();
      ASSERT_EQ(buffer.size(), kChunkSize);
      // Full chunks mostly, as a copy makes them, and now and then a short or empty one.
      const std::size_t length = chunk % 7 == 3 ? random() % (kChunkSize + 1) : kChunkSize;
      for (std::size_t i = 0; i < length; ++i) buffer[i] = static_cast<std::uint8_t>(random());
      message.append(reinterpret_cast<const char*>(buffer.data()), length);
      hasher.queue(buffer.first(length));
    }
    EXPECT_EQ(hasher.finalize(), crypto::SHA256::hash(message)) << "depth " << depth;
  }
}

TEST(ChunkHasherTest, QueueTakesOnlyThePrefixOfTheBufferItGaveOut) {
  ChunkHasher hasher(kChunkSize, 2);
  const auto buffer = hasher.nextBuffer();
  const std::uint8_t elsewhere[16] = {};
  EXPECT_THROW(hasher.queue(elsewhere), std::logic_error);
  EXPECT_THROW(hasher.queue(buffer.subspan(1, 8)), std::logic_error);
  hasher.queue(buffer.first(0));
  EXPECT_EQ(hasher.finalize(), crypto::SHA256::hash(""));
}

TEST(ChunkHasherTest, ItsThreadEndsWithItWhateverIsStillQueued) {
  const auto queueFullChunk = [](ChunkHasher& hasher) {
    const auto buffer = hasher.nextBuffer();
    std::ranges::fill(buffer, std::uint8_t{0x5a});
    hasher.queue(buffer);
  };
  const ThreadCensus threads;
  {
    ChunkHasher hasher(kChunkSize, 4);
    EXPECT_EQ(threads.newThreads(), 1u);
    for (int chunk = 0; chunk < 4; ++chunk) queueFullChunk(hasher);
  }
  EXPECT_TRUE(threads.newThreadsEnd());
  {
    ChunkHasher hasher(kChunkSize, 4);
    queueFullChunk(hasher);
    hasher.finalize();
  }
  EXPECT_TRUE(threads.newThreadsEnd());
}

}  // namespace
}  // namespace quorin::videoeditor
