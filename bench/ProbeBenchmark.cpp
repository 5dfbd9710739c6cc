// The editor's `probe` of a video of about 200 MiB (1080p H.264 with AAC
// sound) against what a user would run instead, side by side in one run:
// `sha256sum` of the file followed by `ffprobe` of its format and streams;
// and against the editor's staging of the same file alone, which a probe
// begins with, so that what inspection adds shows. All run as child
// processes from the page cache; the tool's time is the sum of its two
// steps.
//
// Usage: quorin_probe_bench [ROUNDS] [FOLDER]
//   (default: 5 rounds, a new folder under /tmp that is deleted at the end)
// Prints the median time of each and the ratios against their goals.


#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "bench/EditorJobChild.h"
#include "bench/Goal.h"
#include "bench/MeasuredProcess.h"
#include "foundation/URL.h"
#include "video-editor/JobRegistry.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kJobId = "0f8fad5b-d9cb-469f-a165-70867728950e";

// About 13 Mb/s of slightly noisy pictures with stereo sound, cut by the
// tool's size limit a little below the editor's 200 MiB, leaving room for
// the sample tables written after the media.
void makeSource(const fs::path& source, const fs::path& log) {
  std::printf("making the source...\n");
  std::fflush(stdout);
  bench::runMeasured({"ffmpeg", "-y", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30:duration=300", "-f",
                      "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=300", "-ac", "2", "-vf",
                      "noise=alls=2:allf=t", "-c:v", "libx264", "-preset", "ultrafast", "-crf", "23", "-c:a", "aac",
                      "-fs", "205000000", source.string()},
                     log);
  if (fs::file_size(source) > static_cast<std::uintmax_t>(quorin::videoeditor::JobRegistry::maxBytes)) {
    std::fprintf(stderr, "the source came out larger than the editor takes: %ju bytes\n", fs::file_size(source));
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = bench::runEditorJobChild(argc, argv)) return *status;

  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const bench::BenchFolder folder(argc > 2 ? argv[2] : nullptr, "quorin-probe-bench");
  const fs::path log = folder / "child.log";
  const fs::path source = folder / "source.mp4";
  makeSource(source, log);
  bench::warmPageCache(source);
  const std::string sourceUri = foundation::URL::fileURLWithPath(source.string()).absoluteString();
  const std::string self = bench::selfExecutable().string();

  std::vector<double> oursSeconds, toolSeconds, stagingSeconds;
  for (int round = 0; round < rounds; ++round) {
    const auto hash = bench::runMeasured({"sha256sum", source.string()}, log);
    const auto probe = bench::runMeasured(
        {"ffprobe", "-v", "error", "-show_format", "-show_streams", source.string()}, log);
    toolSeconds.push_back(hash.seconds + probe.seconds);
    oursSeconds.push_back(bench::runMeasured({self, "--probe", kJobId, sourceUri}, log).seconds);
    stagingSeconds.push_back(bench::runMeasured({self, "--stage", kJobId, sourceUri}, log).seconds);
    std::printf("round %d: probe %.3f s, sha256sum + ffprobe %.3f s, staging %.3f s\n", round + 1,
                oursSeconds.back(), toolSeconds.back(), stagingSeconds.back());
    std::fflush(stdout);
  }

  const double oursTime = bench::median(oursSeconds), toolTime = bench::median(toolSeconds);
  const double stagingTime = bench::median(stagingSeconds);
  std::printf("%.1f MiB source, median of %d rounds\n", static_cast<double>(fs::file_size(source)) / (1024 * 1024),
              rounds);
  std::printf("probe (copy + SHA-256 + inspection): %.3f s\n", oursTime);
  std::printf("sha256sum + ffprobe:                 %.3f s\n", toolTime);
  std::printf("staging alone (copy + SHA-256):      %.3f s\n", stagingTime);
  bench::printAgainstGoal("time probe / (sha256sum + ffprobe)", oursTime / toolTime, bench::Bound::atMost, 1.0);
  bench::printAgainstGoal("time probe / staging", oursTime / stagingTime, bench::Bound::atMost, 1.3);

  return 0;
}
