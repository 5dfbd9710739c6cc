// Files as other programs make them: one row per kind of source the editor
// meets in the wild (codecs, containers, fragmented and fast-start layouts,
// quarter-turn orientations), each made with the ffmpeg tool, probed, and a
// span of it exported, with ffprobe judging the output.

#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/MediaFixtures.h"
#include "testsupport/Process.h"
#include "testsupport/SharedFixture.h"
#include "video-editor/tests/EditorJobRunner.h"

namespace quorin::videoeditor {
namespace {

namespace fs = std::filesystem;

struct Row {
  std::string name;                    // the source's file name
  std::vector<std::string> arguments;  // what makes it with the ffmpeg tool (160x120 pictures, 2 s)
  int quarterTurns;                    // clockwise turns of its display matrix
  double duration;                     // what probe must say, in seconds
  double startUs, endUs;               // the span exported
  int frames;                          // the source frames shown in it (one more when it starts inside a frame)
  int channels;                        // the output's audio channels (0: no audio)
  int sampleRate;                      // and their rate
};

using Args = std::vector<std::string>;

std::vector<std::string> withInputs(const std::vector<std::string>& audio, const std::vector<std::string>& codecs) {
  std::vector<std::string> arguments{"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=2"};
  arguments.insert(arguments.end(), audio.begin(), audio.end());
  arguments.insert(arguments.end(), codecs.begin(), codecs.end());
  return arguments;
}

std::vector<std::string> sine(int rate) {
  return {"-f", "lavfi", "-i", "sine=frequency=440:duration=2:sample_rate=" + std::to_string(rate)};
}

const std::vector<std::string> kH264 = {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"};

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const Row kRows[] = {
    {"h264-bframes-aac-stereo.mp4", withInputs(sine(48000), kH264 + Args{"-bf", "2", "-c:a", "aac", "-ac", "2"}), 0,
     2.0, 500'000, 1'500'000, 26, 2, 48000},
    {"hevc-aac-mono-faststart.mp4",
     withInputs(sine(44100), {"-c:v", "libx265", "-preset", "ultrafast", "-x265-params", "log-level=error", "-tag:v",
                              "hvc1", "-c:a", "aac", "-ac", "1", "-movflags", "+faststart"}),
     0, 2.0, 500'000, 1'500'000, 26, 1, 44100},
    {"mpeg4-mp3-mono.mp4", withInputs(sine(44100), {"-c:v", "mpeg4", "-c:a", "libmp3lame", "-ac", "1"}), 0, 2.0,
     500'000, 1'500'000, 26, 1, 44100},
    {"h264-mp3-stereo.m4v", withInputs(sine(44100), kH264 + Args{"-c:a", "libmp3lame", "-ac", "2", "-f", "mp4"}), 0,
     2.0, 500'000, 1'500'000, 26, 2, 44100},
    {"h264-ac3-surround.mov", withInputs(sine(48000), kH264 + Args{"-c:a", "ac3", "-ac", "6"}), 1, 2.0, 0, 1'000'000,
     25, 6, 48000},
    {"h264-aac-surround.mp4", withInputs(sine(48000), kH264 + Args{"-c:a", "aac", "-ac", "6"}), 2, 2.0, 500'000,
     1'500'000, 26, 6, 48000},
    {"h264-alac.mov", withInputs(sine(44100), kH264 + Args{"-c:a", "alac", "-ac", "2"}), 3, 2.0, 500'000, 1'500'000, 26,
     2, 44100},
    {"h264-pcm.mov", withInputs(sine(48000), kH264 + Args{"-c:a", "pcm_s16le", "-ac", "2"}), 0, 2.0, 1'000'000,
     2'000'000, 25, 2, 48000},
    // Without an edit list the B-frames' reordering delay (two frames) shows
    // at the start, and the last frame ends that much after 2 s: the whole
    // track holds all 50 frames.
    {"h264-bframes-fragmented.mp4",
     withInputs(sine(44100), kH264 + Args{"-bf", "2", "-g", "10", "-c:a", "aac", "-ac", "1", "-movflags",
                                          "frag_keyframe+empty_moov+default_base_moof"}),
     0, 2.08, 0, 2'080'000, 50, 1, 44100},
    // Negative composition offsets: FFmpeg shows every frame one frame later.
    {"h264-bframes-fragmented-negative-offsets.mp4",
     withInputs(sine(44100), kH264 + Args{"-bf", "2", "-g", "10", "-c:a", "aac", "-ac", "1", "-movflags",
                                          "frag_keyframe+empty_moov+default_base_moof+negative_cts_offsets"}),
     0, 2.04, 0, 2'040'000, 50, 1, 44100},
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// The source of a row, made once per build tree, its display matrix turned.
fs::path sourceOf(const Row& row) {
  std::string recipe = std::to_string(row.quarterTurns);
  for (const std::string& argument : row.arguments) recipe += " " + argument;
  return testsupport::sharedFixture(row.name, recipe, [&](const fs::path& file) {
    testsupport::runFFmpeg(row.arguments, file);
    switch (row.quarterTurns) {
      case 1:
        testsupport::setTrackMatrix(file, 0, 1, -1, 0, 120, 0);
        break;
      case 2:
        testsupport::setTrackMatrix(file, -1, 0, 0, -1, 160, 120);
        break;
      case 3:
        testsupport::setTrackMatrix(file, 0, -1, 1, 0, 0, 160);
        break;
      default:
        break;
    }
  });
}

int countFrames(const fs::path& file) {
  return std::stoi(testsupport::runProcess({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0",
                                            "-show_entries", "stream=nb_read_frames", "-of", "csv=p=0", file.string()})
                       .out);
}

class RealWorldFilesTest : public VideoEditorFixture, public ::testing::WithParamInterface<Row> {
 protected:
  JobRegistry registry;
};

TEST_P(RealWorldFilesTest, ProbesAndExportsASpan) {
  const Row& row = GetParam();
  const fs::path source = sourceOf(row);
  const bool turned = row.quarterTurns % 2 == 1;
  const int width = turned ? 120 : 160;
  const int height = turned ? 160 : 120;

  const JobOutcome probed = runProbe(registry, kJobA, source);
  ASSERT_TRUE(probed.result) << probed.code;
  EXPECT_EQ(probed.number("width"), width);
  EXPECT_EQ(probed.number("height"), height);
  // Within an audio frame's length of the video's (AC-3: 32 ms).
  EXPECT_NEAR(probed.number("duration"), row.duration, 0.035);
  EXPECT_TRUE(probed.flag("hasAudio"));

  const std::string fingerprint = std::get<std::string>(probed.result->at("fingerprint"));
  const JobOutcome exported = runExport(registry, kJobA, source, fingerprint, row.startUs, row.endUs);
  ASSERT_TRUE(exported.result) << exported.code;
  const double span = (row.endUs - row.startUs) / 1e6;
  EXPECT_EQ(exported.number("width"), width);
  EXPECT_EQ(exported.number("height"), height);
  EXPECT_NEAR(exported.number("duration"), span, 0.05);
  EXPECT_TRUE(exported.flag("hasAudio"));

  const fs::path output = jobFolder(kJobA) / "edited.mp4";
  EXPECT_EQ(testsupport::probeStream(output, "v:0", "codec_name"), "h264");
  EXPECT_EQ(testsupport::probeStream(output, "v:0", "width"), "160");
  EXPECT_EQ(testsupport::probeStream(output, "v:0", "height"), "120");
  EXPECT_EQ(countFrames(output), row.frames);
  EXPECT_EQ(testsupport::probeStream(output, "a:0", "codec_name"), "aac");
  EXPECT_EQ(testsupport::probeStream(output, "a:0", "channels"), std::to_string(row.channels));
  EXPECT_EQ(testsupport::probeStream(output, "a:0", "sample_rate"), std::to_string(row.sampleRate));
  EXPECT_NEAR(std::stod(testsupport::probeStream(output, "a:0", "duration")), span, 0.05);
  registry.stopJob(kJobA, true);
  EXPECT_FALSE(anyJobFolder());
}

// MP3 whose frames turn from mono to stereo after a second: the converter
// follows the frames, and the output keeps the first frame's layout.
class RealWorldAudioTest : public VideoEditorFixture {
 protected:
  JobRegistry registry;
};

TEST_F(RealWorldAudioTest, ChannelsThatChangeMidStreamAreConvertedAsTheyCome) {
  const fs::path source =
      testsupport::sharedFixture("mp3-mono-then-stereo.mp4", "1 s mono, 1 s stereo", [](const fs::path& file) {
        testsupport::TempDir dir;
        testsupport::runFFmpeg({"-f", "lavfi", "-i", "sine=duration=1", "-ac", "1", "-c:a", "libmp3lame"},
                               dir / "mono.mp3");
        testsupport::runFFmpeg({"-f", "lavfi", "-i", "sine=frequency=880:duration=1", "-ac", "2", "-c:a", "libmp3lame"},
                               dir / "stereo.mp3");
        testsupport::writeFile(dir / "list.txt", "file '" + (dir / "mono.mp3").string() + "'\nfile '" +
                                                     (dir / "stereo.mp3").string() + "'\n");
        testsupport::runFFmpeg({"-f",      "lavfi",
                                "-i",      "testsrc2=size=160x120:rate=25:duration=2",
                                "-f",      "concat",
                                "-safe",   "0",
                                "-i",      (dir / "list.txt").string(),
                                "-map",    "0:v",
                                "-map",    "1:a",
                                "-c:v",    "libx264",
                                "-preset", "ultrafast",
                                "-c:a",    "copy"},
                               file);
      });
  const JobOutcome exported = runExport(registry, kJobA, source, fingerprintOf(source), 500'000, 1'500'000);
  ASSERT_TRUE(exported.result) << exported.code;
  const fs::path output = jobFolder(kJobA) / "edited.mp4";
  EXPECT_EQ(testsupport::probeStream(output, "a:0", "channels"), "1");
  EXPECT_NEAR(std::stod(testsupport::probeStream(output, "a:0", "duration")), 1.0, 0.05);
  registry.stopJob(kJobA, true);
}

INSTANTIATE_TEST_SUITE_P(Sources, RealWorldFilesTest, ::testing::ValuesIn(kRows), [](const auto& row) {
  std::string name = row.param.name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
});

}  // namespace
}  // namespace quorin::videoeditor
