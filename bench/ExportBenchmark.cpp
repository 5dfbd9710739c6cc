// The editor's `export` of a 10 s span from a 1080p, 30 fps, 20 s source
// with sound, against the ffmpeg tool doing the same work, side by side in
// one run: copy the source (cp), hash the copy (sha256sum), then trim and
// encode seconds 5 to 15 with the encoder settings the editor uses (libx264
// preset "medium", CRF 18, High profile, 8-bit 4:2:0; AAC at 192 kb/s for
// stereo). Both run as child processes; the tool's time is the sum of its
// three steps and its peak memory the largest of them.
//
// Usage: quorin_export_bench [ROUNDS] [FOLDER]
//   (default: 3 rounds, a new folder under /tmp that is deleted at the end)
// Prints the median time and peak memory of each, the SSIM of each output
// against the source span, and the ratios against their goals.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "bench/EditorJobChild.h"
#include "bench/Goal.h"
#include "bench/MeasuredProcess.h"
#include "crypto/UUID.h"
#include "foundation/URL.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSpanStart = "5";
constexpr const char* kSpanLength = "10";
constexpr double kStartUs = 5'000'000;
constexpr double kEndUs = 15'000'000;

void makeSource(const fs::path& source, const fs::path& log) {
  std::printf("making the 1080p 30 fps 20 s source...\n");
  std::fflush(stdout);
  bench::runMeasured({"ffmpeg", "-y", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30:duration=20", "-f", "lavfi",
                      "-i", "sine=frequency=440:sample_rate=48000:duration=20", "-ac", "2", "-c:v", "libx264",
                      "-preset", "veryfast", "-crf", "16", "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "192k",
                      source.string()},
                     log);
}

// The SSIM of `output`'s pictures against the source's span, read from the
// tool's "All:" figure.
double ssimAgainstSpan(const fs::path& source, const fs::path& output, const fs::path& log) {
  bench::runMeasured({"ffmpeg", "-i", source.string(), "-i", output.string(), "-lavfi",
                      std::string("[0:v]trim=start=") + kSpanStart + ":duration=" + kSpanLength +
                          ",setpts=PTS-STARTPTS[span];[1:v]setpts=PTS-STARTPTS[out];[span][out]ssim",
                      "-f", "null", "-"},
                     log);
  return bench::readFigure(log, R"(SSIM .*All:([0-9.]+))", "SSIM");
}

bench::Measurement toolExport(const fs::path& source, const fs::path& folder, const fs::path& output,
                              const fs::path& log) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path copy = folder / "source.mp4";
  const bench::Measurement steps[] = {
      bench::runMeasured({"cp", source.string(), copy.string()}, log),
      bench::runMeasured({"sha256sum", copy.string()}, log),
      bench::runMeasured({"ffmpeg", "-y", "-ss", kSpanStart, "-i", copy.string(), "-t", kSpanLength, "-c:v",
                          "libx264", "-preset", "medium", "-crf", "18", "-profile:v", "high", "-pix_fmt", "yuv420p",
                          "-c:a", "aac", "-b:a", "192k", output.string()},
                         log),
  };
  bench::Measurement total;
  for (const auto& step : steps) {
    total.seconds += step.seconds;
    total.peakKilobytes = std::max(total.peakKilobytes, step.peakKilobytes);
  }
  fs::remove(copy);
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = bench::runEditorJobChild(argc, argv)) return *status;

  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const bench::BenchFolder folder(argc > 2 ? argv[2] : nullptr, "quorin-export-bench");
  const fs::path log = folder / "child.log";
  const fs::path source = folder / "source.mp4";
  makeSource(source, log);
  const std::string sourceUri = foundation::URL::fileURLWithPath(source.string()).absoluteString();

  bench::runMeasured({bench::selfExecutable().string(), "--probe", crypto::UUID().UUIDString(), sourceUri}, log);
  const std::string fingerprint = bench::readResultValue(log, "fingerprint");

  std::vector<double> oursSeconds, toolSeconds, oursPeaks, toolPeaks;
  fs::path oursOutput;
  const fs::path toolOutput = folder / "tool-edited.mp4";
  for (int round = 0; round < rounds; ++round) {
    const auto tool = toolExport(source, folder / "tool", toolOutput, log);
    toolSeconds.push_back(tool.seconds);
    toolPeaks.push_back(static_cast<double>(tool.peakKilobytes));

    if (!oursOutput.empty()) fs::remove_all(oursOutput.parent_path());
    const auto ours = bench::runMeasured({bench::selfExecutable().string(), "--export", crypto::UUID().UUIDString(), sourceUri,
                                          fingerprint, std::to_string(kStartUs), std::to_string(kEndUs)},
                                         log);
    oursOutput = *foundation::URL::URLWithString(bench::readResultValue(log, "uri"))->path();
    oursSeconds.push_back(ours.seconds);
    oursPeaks.push_back(static_cast<double>(ours.peakKilobytes));
    std::printf("round %d: export %.2f s %.0f MiB, tool %.2f s %.0f MiB\n", round + 1, ours.seconds,
                static_cast<double>(ours.peakKilobytes) / 1024, tool.seconds,
                static_cast<double>(tool.peakKilobytes) / 1024);
    std::fflush(stdout);
  }

  const double oursSsim = ssimAgainstSpan(source, oursOutput, log);
  const double toolSsim = ssimAgainstSpan(source, toolOutput, log);
  const double oursTime = bench::median(oursSeconds), toolTime = bench::median(toolSeconds);
  const double oursPeak = bench::median(oursPeaks), toolPeak = bench::median(toolPeaks);

  std::printf("10 s of a 1080p 30 fps source with sound, median of %d rounds on %ld processors\n", rounds,
              sysconf(_SC_NPROCESSORS_ONLN));
  std::printf("                 time (s)  peak memory (MiB)  SSIM vs source span\n");
  std::printf("export           %8.2f  %17.0f  %.6f\n", oursTime, oursPeak / 1024, oursSsim);
  std::printf("cp+sha256+ffmpeg %8.2f  %17.0f  %.6f\n", toolTime, toolPeak / 1024, toolSsim);
  bench::printAgainstGoal("time export / tool", oursTime / toolTime, bench::Bound::atMost, 1.0);
  bench::printAgainstGoal("peak memory export / tool", oursPeak / toolPeak, bench::Bound::atMost, 1.0);
  bench::printAgainstGoal("SSIM of export, not lower than the tool's", oursSsim, bench::Bound::atLeast, toolSsim, 6);

  return 0;
}
