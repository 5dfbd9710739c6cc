// Files whose boxes lie, made by editing the boxes of files the ffmpeg tool
// wrote: a sample entry that states another picture size than the coded
// pictures (larger and smaller), an edit list whose times overflow, and an
// audio track whose media time scale was changed under its sample tables;
// a video track whose time scale counts whole seconds; and composition
// offsets that make frame times meet or go back.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>
#include <string>

#include "testsupport/MediaFixtures.h"
#include "testsupport/Process.h"
#include "testsupport/SharedFixture.h"
#include "video-editor/tests/EditorJobRunner.h"

namespace quorin::videoeditor {
namespace {

namespace fs = std::filesystem;

// One second of 160x120 video at 10 fps, edited by `edit`.
fs::path editedClip(const std::string& name, const std::string& recipe,
                    const std::function<void(const fs::path&)>& edit) {
  return testsupport::sharedFixture(name, recipe, [&](const fs::path& file) {
    testsupport::makeVideo(file, 1, 10, 160, 120, true);
    edit(file);
  });
}

// How alike the pictures of `output` are to those of `source` scaled to
// the output's size (1: the same), as ffmpeg's SSIM filter judges.
double similarity(const fs::path& output, const fs::path& source, int width, int height) {
  const auto result = testsupport::runProcess(
      {"ffmpeg", "-hide_banner", "-nostdin", "-i", output.string(), "-i", source.string(), "-lavfi",
       "[1:v]scale=" + std::to_string(width) + ":" + std::to_string(height) +
           ",format=yuv420p[source];[0:v]format=yuv420p[output];[output][source]ssim",
       "-f", "null", "-"});
  std::smatch match;
  if (!std::regex_search(result.err, match, std::regex(R"(SSIM .*All:([0-9.]+))"))) {
    ADD_FAILURE() << "no SSIM figure: " << result.err;
    return 0;
  }
  return std::stod(match[1]);
}

class DamagedFilesTest : public VideoEditorFixture {
 protected:
  JobOutcome exportOf(const fs::path& source, double startUs, double endUs) {
    return runExport(registry, kJobA, source, fingerprintOf(source), startUs, endUs);
  }
  fs::path output() const { return jobFolder(kJobA) / "edited.mp4"; }

  JobRegistry registry;
};

// Whatever size the sample entry states, the export shows the whole coded
// picture at that size, read within the picture's own bounds.
TEST_F(DamagedFilesTest, ASampleEntrySizeThatLiesEitherWayGivesWholePicturesAtThatSize) {
  const fs::path original = testsupport::sharedMovie("clip-1s.mp4", testsupport::videoArguments(1, 10, 160, 120, true));
  const std::pair<int, int> claims[] = {{1920, 1080}, {80, 60}};
  for (const auto& [width, height] : claims) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    const fs::path source =
        editedClip("entry-" + std::to_string(width) + ".mp4", "sample entry " + std::to_string(width),
                   [&](const fs::path& file) { testsupport::setSampleEntrySize(file, width, height); });
    const JobOutcome probed = runProbe(registry, kJobA, source);
    ASSERT_TRUE(probed.result) << probed.code;
    EXPECT_EQ(probed.number("width"), width);
    EXPECT_EQ(probed.number("height"), height);

    const JobOutcome exported = exportOf(source, 0, 1'000'000);
    ASSERT_TRUE(exported.result) << exported.code;
    EXPECT_EQ(exported.number("width"), width);
    EXPECT_EQ(testsupport::probeStream(output(), "v:0", "height"), std::to_string(height));
    // The top-left corner alone, as a read at the claimed size would give,
    // scores far lower.
    EXPECT_GT(similarity(output(), original, width, height), 0.9);
    registry.stopJob(kJobA, true);
  }
}

TEST_F(DamagedFilesTest, AnEditListWhoseTimesOverflowIsRefused) {
  constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
  const fs::path source = editedClip("edits-overflow.mp4", "two edits of 2^63-1", [](const fs::path& file) {
    testsupport::setEditList(file, 0, {{kLargest, 0}, {kLargest, 0}});
  });
  EXPECT_EQ(runProbe(registry, kJobA, source).code, "AVFoundationErrorDomain:-11829");
  EXPECT_EQ(exportOf(source, 0, 500'000).code, "AVFoundationErrorDomain:-11829");
  EXPECT_FALSE(anyJobFolder());
}

// The sample tables count 88,200 PCM samples; read at 65,535 units a second
// they last 1.35 s, and the samples' own rate (44.1 kHz) says 2 s. A 1 s
// span gets 1 s of audio, however much the source would give.
TEST_F(DamagedFilesTest, AudioWhoseTimeScaleChangedNeverOutlastsTheSpan) {
  const fs::path source =
      testsupport::sharedFixture("late-rescaled.mov", "audio time scale 65535", [](const fs::path& file) {
        fs::copy_file(testsupport::lateAudioMovie(), file);
        testsupport::setMediaTimescale(file, 1, 65'535);
      });
  const JobOutcome exported = exportOf(source, 2'000'000, 3'000'000);
  ASSERT_TRUE(exported.result) << exported.code;
  EXPECT_TRUE(exported.flag("hasAudio"));
  EXPECT_NEAR(std::stod(testsupport::probeStream(output(), "a:0", "duration")), 1.0, 0.03);
  registry.stopJob(kJobA, true);
}

// The times of the frames of a file's first video track, in seconds.
std::vector<double> frameTimes(const fs::path& file) {
  const auto result = testsupport::runProcess({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                                               "frame=best_effort_timestamp_time", "-of", "csv=p=0", file.string()});
  std::vector<double> times;
  std::istringstream lines(result.out);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) times.push_back(std::stod(line));
  }
  return times;
}

// A video track that counts whole seconds (media time scale 1, a frame a
// second): every span lasts what was asked, to the millisecond, and each
// frame shows from its own time on, wherever the span's edges fall.
TEST_F(DamagedFilesTest, ATrackCountingWholeSecondsExportsExactlyTheSpan) {
  const fs::path source = testsupport::sharedMovie(
      "whole-seconds.mp4", {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=1:duration=3", "-c:v", "libx264",
                            "-video_track_timescale", "1"});
  ASSERT_EQ(testsupport::probeStream(source, "v:0", "time_base"), "1/1");
  struct Case {
    double startUs, endUs;
    std::vector<double> frames;  // output times of the frames shown
  };
  const Case cases[] = {
      {0, 500'000, {0}},
      {0, 200'000, {0}},
      {0, 1'500'000, {0, 1}},
      {600'000, 1'400'000, {0, 0.4}},
      {1'000'000, 3'000'000, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.startUs) + " to " + std::to_string(c.endUs));
    const JobOutcome exported = exportOf(source, c.startUs, c.endUs);
    ASSERT_TRUE(exported.result) << exported.code;
    const double span = (c.endUs - c.startUs) / 1e6;
    EXPECT_NEAR(exported.number("duration"), span, 0.001);
    EXPECT_NEAR(std::stod(testsupport::probeStream(output(), "v:0", "duration")), span, 0.001);
    const std::vector<double> times = frameTimes(output());
    ASSERT_EQ(times.size(), c.frames.size());
    for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], c.frames[i], 0.001) << i;
    registry.stopJob(kJobA, true);
  }
}

// Composition offsets whose first entry covers one sample more, so every
// later offset moves a frame: decoded times repeat and, at the end, go
// back. The export writes times that strictly increase, so the output
// decodes without a word from the decoder, and it lasts its span.
TEST_F(DamagedFilesTest, FrameTimesThatMeetOrGoBackStillExportInOrder) {
  const fs::path source = testsupport::sharedFixture(
      "offsets-shifted.mp4", "2 s, 2 B-frames, first ctts entry 2 samples", [](const fs::path& file) {
        // Two B-frames between references, placed the same way every time.
        testsupport::runFFmpeg({"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=10:duration=2", "-c:v", "libx264",
                                "-preset", "ultrafast", "-x264-params", "bframes=2:b-adapt=0", "-g", "10",
                                "-pix_fmt", "yuv420p"},
                               file);
        testsupport::setCompositionOffsetEntry(file, 0, 0, 2, 2048);
      });
  const std::vector<double> sourceTimes = frameTimes(source);
  ASSERT_FALSE(std::is_sorted(sourceTimes.begin(), sourceTimes.end()));

  const JobOutcome exported = exportOf(source, 0, 2'000'000);
  ASSERT_TRUE(exported.result) << exported.code;
  EXPECT_NEAR(exported.number("duration"), 2.0, 0.001);
  const auto decoded =
      testsupport::runProcess({"ffmpeg", "-nostdin", "-v", "error", "-i", output().string(), "-f", "null", "-"});
  EXPECT_EQ(decoded.exitCode, 0);
  EXPECT_EQ(decoded.err, "");
  const std::vector<double> times = frameTimes(output());
  EXPECT_TRUE(std::adjacent_find(times.begin(), times.end(), std::greater_equal<>()) == times.end());
  registry.stopJob(kJobA, true);
}

}  // namespace
}  // namespace quorin::videoeditor
