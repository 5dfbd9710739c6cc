// Damaged movies the editor must survive: a fixed-seed run of mutants of
// three small seed files (truncations, flipped bytes, box sizes that are
// huge, zero or a little off) through probe and export. Every mutant ends
// in a result or a refusal, never in a crash, a sanitizer report or a hang
// (EditorJobRunner.h aborts then), and leaves no job folder behind.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/MediaFixtures.h"
#include "video-editor/tests/EditorJobRunner.h"

namespace quorin::videoeditor {
namespace {

namespace fs = std::filesystem;

constexpr int kShards = 6;
constexpr int kMutantsPerShard = 50;

// SplitMix64: the same numbers on every machine and library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::size_t below(std::size_t bound) { return static_cast<std::size_t>(next() % bound); }

 private:
  std::uint64_t state_;
};

// Small movies of different layouts and codecs: H.264 and AAC with the
// movie box last; a fragmented movie with B-frames; MPEG-4 Part 2 and MP3
// in a fast-start QuickTime movie.
std::vector<fs::path> seedFiles() {
  const std::vector<std::string> picture = {"-f", "lavfi", "-i", "testsrc2=size=64x48:rate=10:duration=0.5",
                                            "-f", "lavfi", "-i", "sine=duration=0.5"};
  auto with = [&](std::vector<std::string> codecs) {
    std::vector<std::string> arguments = picture;
    arguments.insert(arguments.end(), codecs.begin(), codecs.end());
    return arguments;
  };
  return {
      testsupport::sharedMovie("seed-h264-aac.mp4", with({"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"})),
      testsupport::sharedMovie("seed-fragmented.mp4",
                               with({"-c:v", "libx264", "-preset", "ultrafast", "-bf", "2", "-g", "3", "-c:a", "aac",
                                     "-movflags", "frag_keyframe+empty_moov+default_base_moof"})),
      testsupport::sharedMovie("seed-mpeg4-mp3.mov",
                               with({"-c:v", "mpeg4", "-c:a", "libmp3lame", "-ac", "1", "-movflags", "+faststart"})),
  };
}

void writeU32(std::string& data, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) data[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

std::uint32_t readU32(const std::string& data, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = (value << 8) | static_cast<std::uint8_t>(data[at + i]);
  return value;
}

// Mutant `index` of `seed`, and what was done to it.
std::pair<std::string, std::string> mutate(const std::string& seed, int index) {
  Random random(0x5EED0000u + static_cast<std::uint64_t>(index));
  std::string data = seed;
  const std::vector<std::size_t> boxes = testsupport::boxOffsets(seed);
  const std::size_t box = boxes[random.below(boxes.size())];
  // Half of the mutants have bytes flipped: the ones that get past parsing.
  switch (random.below(6)) {
    case 0: {
      const std::size_t length = 16 + random.below(data.size() - 16);
      data.resize(length);
      return {data, "cut to " + std::to_string(length) + " bytes"};
    }
    case 1:
    case 2:
    case 3: {
      std::string what = "flipped";
      for (std::size_t flips = 1 + random.below(8); flips > 0; --flips) {
        // Half of them inside one box, so the small boxes get their share.
        const std::size_t at = random.below(2) == 0
                                   ? box + random.below(std::min<std::size_t>(readU32(seed, box), seed.size() - box))
                                   : random.below(data.size());
        data[at] = static_cast<char>(data[at] ^ (1 + random.below(255)));
        what += " " + std::to_string(at);
      }
      return {data, what};
    }
    case 4: {
      const std::uint32_t size = readU32(seed, box);
      const std::uint32_t sizes[] = {0xFFFFFFFFu, 0x7FFFFFFFu, 1,
                                     size + 1 + static_cast<std::uint32_t>(random.below(64)),
                                     size - 1 - static_cast<std::uint32_t>(random.below(8))};
      const std::uint32_t chosen = sizes[random.below(5)];
      writeU32(data, box, chosen);
      return {data, "box at " + std::to_string(box) + " sized " + std::to_string(chosen)};
    }
    default:
      writeU32(data, box, 0);
      return {data, "box at " + std::to_string(box) + " sized 0"};
  }
}

class MutationTest : public VideoEditorFixture, public ::testing::WithParamInterface<int> {
 protected:
  // A result, or a refusal the bundle can tell apart: never "internal".
  static void expectResultOrRefusal(const JobOutcome& outcome) {
    if (outcome.result) return;
    EXPECT_FALSE(outcome.code.empty());
    EXPECT_NE(outcome.code, "internal");
  }

  JobRegistry registry;
};

TEST_P(MutationTest, EveryMutantEndsInAResultOrARefusalAndLeavesNoFolder) {
  const std::vector<fs::path> seeds = seedFiles();
  for (int index = GetParam() * kMutantsPerShard; index < (GetParam() + 1) * kMutantsPerShard; ++index) {
    const fs::path& seed = seeds[static_cast<std::size_t>(index) % seeds.size()];
    const auto [bytes, what] = mutate(testsupport::readFile(seed), index);
    const std::string description = "mutant " + std::to_string(index) + " of " + seed.filename().string() + ": " + what;
    SCOPED_TRACE(description);
    // Named on standard output too, for a crash that ends the process.
    std::printf("%s\n", description.c_str());
    std::fflush(stdout);
    const fs::path mutant = temp / ("mutant" + seed.extension().string());
    testsupport::writeFile(mutant, bytes);

    expectResultOrRefusal(runProbe(registry, kJobA, mutant));
    expectResultOrRefusal(runExport(registry, kJobA, mutant, fingerprintOf(mutant), 0, 400'000));
    registry.stopJob(kJobA, true);
    ASSERT_FALSE(anyJobFolder());
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, MutationTest, ::testing::Range(0, kShards));

}  // namespace
}  // namespace quorin::videoeditor
