// Staging a video source (copying it into a job folder while hashing it)
// against `openssl dgst -sha256` of the same file, side by side in one run:
// the single pass should cost little more than the hash alone, and its
// memory should not grow with the file. The goal is set by the hash itself:
// staging should reach 90% of the one-core SHA-256 throughput that
// `openssl speed` reports for 131,072-byte blocks in the same run.
//
// Usage: quorin_staging_bench [FOLDER]  (default: a new folder under /tmp that
// is deleted at the end)
// Prints the median of several rounds of each, their ratio and staging's
// throughput against their goals, and the growth of the peak resident memory
// while staging a 20 MiB and a 200 MiB file.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "bench/Goal.h"
#include "bench/MeasuredProcess.h"
#include "video-editor/JobRegistry.h"
#include "video-editor/StageSource.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 7;
const char* kJobId = "0f8fad5b-d9cb-469f-a165-70867728950e";

// A source of `size` bytes of pseudo-random data behind a file-type box.
void makeSource(const std::filesystem::path& path, std::int64_t size) {
  std::ofstream out(path, std::ios::binary);
  std::mt19937_64 random(42);
  std::vector<std::uint64_t> block(1 << 17);
  const std::string box("\0\0\0\x18" "ftypisom\0\0\x02\0isomiso2", 24);
  for (std::int64_t written = 0; written < size;) {
    for (auto& word : block) word = random();
    auto* bytes = reinterpret_cast<char*>(block.data());
    if (written == 0) std::copy(box.begin(), box.end(), bytes);
    const auto count = std::min<std::int64_t>(size - written, static_cast<std::int64_t>(block.size() * 8));
    out.write(bytes, count);
    written += count;
  }
}

double opensslSeconds(const std::filesystem::path& file) {
  return bench::runMeasured({"openssl", "dgst", "-sha256", file.string()}).seconds;
}

// The one-core SHA-256 throughput in MiB/s that `openssl speed` reports for
// blocks of the staging chunk's size (it prints thousands of bytes per second
// of CPU time).
double opensslSpeedMiBPerSecond(const std::filesystem::path& log) {
  bench::runMeasured(
      {"openssl", "speed", "-evp", "sha256", "-bytes", std::to_string(quorin::videoeditor::copyChunkSize)}, log);
  return bench::readFigure(log, R"(\nsha256 +([0-9.]+)k)", "SHA-256") * 1000 / (1024 * 1024);
}

double stagingSeconds(quorin::videoeditor::JobRegistry& registry, const std::filesystem::path& file) {
  const auto uri = foundation::URL::fileURLWithPath(file.string()).absoluteString();
  const auto start = Clock::now();
  const auto folder = registry.reserveJob(kJobId);
  quorin::videoeditor::stageSource(registry, kJobId, uri, folder);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  registry.finishJob(kJobId, folder, false);
  return seconds;
}

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  const bench::BenchFolder folder(argc > 1 ? argv[1] : nullptr, "quorin-staging-bench");
  quorin::videoeditor::JobRegistry registry;

  const auto small = folder / "small.mp4";
  const auto large = folder / "large.mp4";
  makeSource(small, 20 * 1024 * 1024);
  makeSource(large, quorin::videoeditor::JobRegistry::maxBytes);
  bench::warmPageCache(small);
  bench::warmPageCache(large);

  const long before = peakKilobytes();
  stagingSeconds(registry, small);
  const long afterSmall = peakKilobytes();
  stagingSeconds(registry, large);
  const long afterLarge = peakKilobytes();

  const double hashSpeed = opensslSpeedMiBPerSecond(folder / "openssl-speed.log");

  std::vector<double> staging;
  std::vector<double> openssl;
  for (int round = 0; round < kRounds; ++round) {
    openssl.push_back(opensslSeconds(large));
    staging.push_back(stagingSeconds(registry, large));
  }
  const double stagingMedian = bench::median(staging);
  const double opensslMedian = bench::median(openssl);
  const double mib = static_cast<double>(quorin::videoeditor::JobRegistry::maxBytes) / (1024 * 1024);

  double load = 0;
  getloadavg(&load, 1);
  std::printf("source: %.0f MiB, median of %d rounds, load average %.1f on %ld processors\n", mib, kRounds, load,
              sysconf(_SC_NPROCESSORS_ONLN));
  std::printf("staging (copy + SHA-256): %7.1f ms  %6.0f MiB/s\n", stagingMedian * 1000, mib / stagingMedian);
  std::printf("openssl dgst -sha256:     %7.1f ms  %6.0f MiB/s\n", opensslMedian * 1000, mib / opensslMedian);
  std::printf("openssl speed -evp sha256 -bytes %zu: %.0f MiB/s on one core\n", quorin::videoeditor::copyChunkSize,
              hashSpeed);
  bench::printAgainstGoal("time staging / openssl dgst", stagingMedian / opensslMedian, bench::Bound::atMost, 1.15);
  bench::printAgainstGoal("staging MiB/s, 90% of openssl speed", mib / stagingMedian, bench::Bound::atLeast,
                          0.9 * hashSpeed, 0);
  std::printf("peak memory growth: staging 20 MiB %ld KiB, then 200 MiB %ld KiB more (peak %ld KiB)\n",
              afterSmall - before, afterLarge - afterSmall, afterLarge);

  return 0;
}
