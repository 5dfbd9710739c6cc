// Probe and export as the bundle reaches them through the real engine, on
// real movies made with the ffmpeg tool: their results, every refusal, and
// how cancel and release meet a running or finished export.

#include <asio/co_spawn.hpp>
#include <asio/use_future.hpp>

#include <filesystem>
#include <future>
#include <regex>
#include <thread>

#include "appframework/ConcurrentExecutor.h"
#include "appframework/ModuleRegistry.h"
#include "media/AVURLAsset.h"
#include "testsupport/JSEvaluation.h"
#include "testsupport/MediaFixtures.h"
#include "testsupport/Process.h"
#include "testsupport/SharedFixture.h"
#include "video-editor/EditError.h"
#include "video-editor/QuorinVideoEditorModule.h"
#include "video-editor/RenderEdit.h"
#include "video-editor/tests/VideoEditorFixture.h"

namespace quorin::videoeditor {
namespace {

namespace fs = std::filesystem;

// Hands the module registry exactly one module class, the video editor, so the bundle sees it as
// `host.nativeModules.QuorinVideoEditor`.
class EditorProvider : public appframework::ModuleProviderBase {
 public:
  std::vector<appframework::ModuleListEntry> moduleClasses() const override {
    return {{appframework::ModuleClass::of<QuorinVideoEditorModule>(), std::nullopt}};
  }
};

// Keeps the first 64 characters of the `sha256sum` output, the hexadecimal digest ahead of the
// file name. The probe test expects this same text back as the `fingerprint`.
std::string sha256(const fs::path& file) {
  return testsupport::runProcess({"sha256sum", file.string()}).out.substr(0, 64);
}

// Makes a JavaScript string literal by wrapping the text in single quotes. The text goes in as is,
// with no escaping, so ids and paths passed here must hold no single quote or backslash.
std::string quoted(const std::string& text) { return "'" + text + "'"; }

// Movies shared by the cases, made once per build tree (every case runs in
// a process of its own); no case changes them.
struct Sources {
  // 3 s at 160 x 120 with audio, the values the probe test expects back.
  fs::path clip =
      testsupport::sharedMovie("clip.mp4", testsupport::videoArguments(3, 10, 160, 120, true));  // 3 s, audio from 0
  fs::path late = testsupport::lateAudioMovie();  // 4 s of video, audio from 2 s to 4 s
  // The matrix (0, 1, -1, 0, 120, 0) turns the 160 x 120 picture a quarter turn, so probe and
  // export report it as 120 wide and 160 high.
  fs::path turned = testsupport::sharedFixture("turned.mp4", "1 s clip, quarter turn", [](const fs::path& file) {
    testsupport::makeVideo(file, 1, 10, 160, 120, false);
    testsupport::setTrackMatrix(file, 0, 1, -1, 0, 120, 0);
  });
  // Audio only, with no video track, so probe refuses it as `unsupportedVideo`.
  fs::path sound = testsupport::sharedMovie("sound.mp4", {"-f", "lavfi", "-i", "sine=duration=1", "-c:a", "aac"});
  // 0.19 s and 0.2 s sit on either side of the shortest duration the editor takes. The first is
  // refused and the second is reported with `duration` 0.2.
  fs::path tooShort = testsupport::sharedMovie("short.mp4", testsupport::videoArguments(0.19, 100, 16, 16, false));
  fs::path shortest = testsupport::sharedMovie("shortest.mp4", testsupport::videoArguments(0.2, 100, 16, 16, false));
  // Three frames spread over six hours: frame times 0, 10,800 and 21,600 s,
  // the last one lasting half a second.
  fs::path tooLong = testsupport::sharedMovie(
      "long.mp4", {"-f", "lavfi", "-i", "color=size=16x16:rate=2:duration=1.5", "-vf", "setpts=N*10800/TB", "-fps_mode",
                   "passthrough", "-c:v", "libx264", "-preset", "ultrafast"});
  // 8,192 x 4,096 is both the widest picture and 2^25 pixels. One more row (4,097) or one more
  // column (8,193) goes past a limit, and these are refused where `largest` is taken.
  fs::path tooTall = picture("tall.mov", "8192:4097");
  fs::path tooWide = picture("wide.mov", "8193:100");
  fs::path largest = picture("largest.mov", "8192:4096");
  // With `+faststart` the movie header comes before the media data, so the first half of the file
  // keeps the header but loses samples. This lambda reads `clip`, which is declared earlier and so
  // is already built.
  fs::path truncated =
      testsupport::sharedFixture("truncated.mp4", "fast-start clip cut in half", [this](const fs::path& file) {
        testsupport::TempDir dir;
        testsupport::runFFmpeg({"-i", clip.string(), "-c", "copy", "-movflags", "+faststart"}, dir / "faststart.mp4");
        const std::string whole = testsupport::readFile(dir / "faststart.mp4");
        testsupport::writeFile(file, whole.substr(0, whole.size() / 2));
      });
  // A sample entry that claims a picture beyond the limits (4,097 x 8,192 is
  // more than 2^25 pixels) over a small coded one.
  fs::path claimsTooLarge =
      testsupport::sharedFixture("claims-too-large.mp4", "1 s clip, sample entry 4097x8192", [](const fs::path& file) {
        testsupport::makeVideo(file, 1, 10, 160, 120, true);
        testsupport::setSampleEntrySize(file, 4097, 8192);
      });
  // A sample entry of 16,384 x 16 shown at half scale: 8,192 x 8 on screen,
  // but wider than the limits where it is decoded and encoded.
  fs::path scaledDownTooWide =
      testsupport::sharedFixture("scaled-down.mp4", "1 s clip, sample entry 16384x16, half scale",
                                 [](const fs::path& file) {
                                   testsupport::makeVideo(file, 1, 10, 160, 120, true);
                                   testsupport::setSampleEntrySize(file, 16384, 16);
                                   testsupport::setTrackMatrix(file, 0.5, 0, 0, 0.5, 0, 0);
                                 });
  // Copies `clip`, which is declared before this member and so is initialized first. It then marks
  // the data references external, which both probe and export refuse with an AVFoundation error.
  fs::path external =
      testsupport::sharedFixture("external.mp4", "clip with external data references", [this](const fs::path& file) {
        fs::copy_file(clip, file);
        testsupport::markDataReferencesExternal(file);
      });

  // One PNG picture of `size` shown for a second.
  static fs::path picture(const std::string& name, const std::string& size) {
    // A rate of 1 frame a second over 1 s gives a single frame, scaled from 16 x 16 up to `size`.
    return testsupport::sharedMovie(name, {"-f", "lavfi", "-i", "color=size=16x16:rate=1:duration=1", "-vf",
                                           "scale=" + size + ",format=rgb24", "-c:v", "png"});
  }
};

// The movies are built once per suite in `SetUpTestSuite`, before any case runs, and freed in
// `TearDownTestSuite`.
class EditJobsTest : public VideoEditorFixture {
 protected:
  static void SetUpTestSuite() { sources_ = new Sources; }
  static void TearDownTestSuite() { delete sources_; }

  // Installs the editor module on the runtime's own thread. Evaluating `undefined` afterwards goes
  // through the same runtime, so the install has run before a case calls the module.
  void SetUp() override {
    runtime.post([this](JSContextRef ctx) {
      appframework::ModuleRegistry::install(runtime, ctx, runtime.hostObject(), EditorProvider());
    });
    testsupport::evaluate(runtime, "undefined");
  }

  static const Sources& sources() { return *sources_; }

  // Returns the settled promise as JSON text: `{"value":{...}}` on success, or an object carrying
  // `"code":"..."` on rejection.
  std::string probe(const std::string& jobId, const fs::path& file) {
    return testsupport::awaitPromise(
        runtime, "host.nativeModules.QuorinVideoEditor.probe(" + quoted(jobId) + ", " + quoted(fileURL(file)) + ")");
  }
  // The bounds are spliced in unquoted as JavaScript source, so cases can pass `1.5`, `-1` or
  // `NaN` as they stand.
  std::string exportSpan(const std::string& jobId, const fs::path& file, const std::string& fingerprint,
                         const std::string& startUs, const std::string& endUs, bool mute = false) {
    return testsupport::awaitPromise(runtime, "host.nativeModules.QuorinVideoEditor.export(" + quoted(jobId) +
                                                  ", " + quoted(fileURL(file)) + ", " + quoted(fingerprint) + ", " +
                                                  startUs + ", " + endUs + ", " + (mute ? "true" : "false") + ")");
  }
  // Evaluates the call without waiting on a promise; `release` yields the text `undefined`.
  std::string call(const std::string& function, const std::string& jobId) {
    return testsupport::evaluate(runtime, "host.nativeModules.QuorinVideoEditor." + function + "(" + quoted(jobId) + ")");
  }
  // The fragment a rejection's JSON holds for `code`, for example `"code":"cancelled"`.
  static std::string errorCode(const std::string& code) { return R"("code":")" + code + "\""; }
  fs::path outputOf(const std::string& jobId) const { return jobFolder(jobId) / "edited.mp4"; }

  static inline Sources* sources_ = nullptr;
  js::Runtime runtime;
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The expected JSON lists its keys alphabetically: `duration`, `fingerprint`, `hasAudio`,
// `height`, `size`, `width`. A probe must also leave no job folder behind.
TEST_F(EditJobsTest, ProbeDescribesTheSourceAndLeavesNothing) {
  const std::string result = probe(kJobA, sources().clip);
  const std::string expected = R"({"value":{"duration":3,"fingerprint":")" + sha256(sources().clip) +
                               R"(","hasAudio":true,"height":120,"size":)" +
                               std::to_string(fs::file_size(sources().clip)) + R"(,"width":160}})";
  EXPECT_EQ(result, expected);
  EXPECT_FALSE(anyJobFolder());

  // The reported size is the picture as shown after the track's quarter turn, not as coded.
  EXPECT_TRUE(contains(probe(kJobA, sources().turned), R"("height":160)"));
  EXPECT_TRUE(contains(probe(kJobA, sources().turned), R"("width":120)"));
  EXPECT_TRUE(contains(probe(kJobA, sources().shortest), R"("duration":0.2)"));
  EXPECT_TRUE(contains(probe(kJobA, sources().largest), R"("width":8192)"));
}

// Every refusal must also leave no job folder.
TEST_F(EditJobsTest, ProbeRefusesWhatTheEditorCannotTake) {
  const std::pair<fs::path, std::string> cases[] = {
      {sources().sound, "unsupportedVideo"},
      {sources().tooShort, "unsupportedVideo"},
      {sources().tooLong, "unsupportedVideo"},
      {sources().tooTall, "unsupportedVideo"},
      {sources().tooWide, "unsupportedVideo"},
      {sources().claimsTooLarge, "unsupportedVideo"},
      {sources().scaledDownTooWide, "unsupportedVideo"},
      {sources().truncated, "AVFoundationErrorDomain:-11829"},
      {sources().external, "AVFoundationErrorDomain:-11842"},
  };
  for (const auto& [file, code] : cases) {
    SCOPED_TRACE(file.filename().string());
    EXPECT_TRUE(contains(probe(kJobA, file), errorCode(code)));
    EXPECT_FALSE(anyJobFolder());
  }
  // Nothing was left running: the same id is admitted again.
  EXPECT_TRUE(contains(probe(kJobA, sources().shortest), R"("value")"));
}

// Exports 0.5 s to 2.5 s of the 3 s clip, with bounds in microseconds.
TEST_F(EditJobsTest, ExportWritesTheSpanKeepsOnlyTheOutputAndReleaseDeletesIt) {
  const std::string fingerprint = sha256(sources().clip);
  const std::string result = exportSpan(kJobA, sources().clip, fingerprint, "500000", "2500000");
  ASSERT_TRUE(contains(result, R"("value")")) << result;
  EXPECT_TRUE(contains(result, R"("fingerprint":")" + fingerprint + "\""));
  EXPECT_TRUE(contains(result, R"("hasAudio":true)"));
  // `width` may be followed by another key or close the object, so either form is accepted.
  EXPECT_TRUE(contains(result, R"("width":160,)") || contains(result, R"("width":160})"));
  EXPECT_TRUE(contains(result, R"("uri":")" + fileURL(outputOf(kJobA)) + "\""));
  // The job folder keeps only `edited.mp4`; nothing else the export wrote survives it.
  std::vector<std::string> kept;
  for (const auto& entry : fs::directory_iterator(jobFolder(kJobA))) kept.push_back(entry.path().filename());
  EXPECT_EQ(kept, std::vector<std::string>{"edited.mp4"});

  // Re-probed, the output lasts the span, within a frame.
  const std::string described = probe(kJobB, outputOf(kJobA));
  // `"duration":` is 11 characters long, so `stod` starts at the number and stops at the next
  // comma or brace. For example, `"duration":2.0,` reads as 2.0.
  const double duration = std::stod(described.substr(described.find(R"("duration":)") + 11));
  EXPECT_NEAR(duration, 2.0, 0.1);

  // A second export of the id waits for the release.
  EXPECT_TRUE(contains(exportSpan(kJobA, sources().clip, fingerprint, "0", "1000000"), errorCode("invalidOperation")));
  EXPECT_EQ(call("release", kJobA), "undefined");
  EXPECT_FALSE(fs::exists(jobFolder(kJobA)));
  // With `mute` true, the output has no audio even though the source has it.
  EXPECT_TRUE(contains(exportSpan(kJobA, sources().clip, fingerprint, "0", "1000000", true), R"("hasAudio":false)"));
  call("release", kJobA);
}

// An end of 1,000,001 us is 1 us past the 1 s source, so it is clipped. The reported duration
// stays exactly 1.
TEST_F(EditJobsTest, ExportKeepsOrientationClipsTheEndAndPlacesLateAudio) {
  const std::string turned = exportSpan(kJobA, sources().turned, sha256(sources().turned), "0", "1000001");
  EXPECT_TRUE(contains(turned, R"("height":160)")) << turned;
  EXPECT_TRUE(contains(turned, R"("width":120)"));
  EXPECT_TRUE(contains(turned, R"("duration":1,)") || contains(turned, R"("duration":1})"));
  call("release", kJobA);

  // The span starts at 1 s, so the source's audio at 2 s lands at 1 s in the output.
  ASSERT_TRUE(contains(exportSpan(kJobA, sources().late, sha256(sources().late), "1000000", "4000000"), "value"));
  // The audio is expected as the last track, which the next line checks before its timing is read.
  auto audio = media::AVURLAsset::URLAssetWithURL(foundation::URL::fileURLWithPath(outputOf(kJobA).string()))
                   ->tracks()
                   .back();
  ASSERT_EQ(audio->mediaType(), media::AVMediaTypeAudio);
  // The encoder's priming (one AAC frame) comes just before the first sample.
  EXPECT_NEAR(media::CMTimeGetSeconds(audio->timeRange().start), 1.0, 0.025);
  call("release", kJobA);

  // Audio that ends before the span is no failure: the output has none.
  EXPECT_TRUE(contains(exportSpan(kJobA, sources().late, sha256(sources().late), "0", "1500000"),
                       R"("hasAudio":false)"));
  call("release", kJobA);
}

// A video track that ends (at 1 s) before the audio (at 2 s, the file's
// duration): a span that outlasts the video holds its last picture to the
// span's end, so the output lasts the whole span; a span with none of the
// video is a bad span.
TEST_F(EditJobsTest, AVideoThatEndsEarlyHoldsItsLastPictureToTheSpansEnd) {
  // The video lasts 1 s and the audio 2 s, so the probe reports the file's 2 s. Cases ending at 2
  // s either hold the last picture from 1 s on or, starting at or after 1 s, contain no video and
  // are refused.
  const fs::path source = testsupport::sharedMovie(
      "video-1s-audio-2s.mp4", {"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=10:duration=1", "-f", "lavfi", "-i",
                                "sine=duration=2", "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"});
  const std::string fingerprint = sha256(source);
  EXPECT_TRUE(contains(probe(kJobA, source), R"("duration":2,)"));
  struct Case {
    const char *startUs, *endUs;
    bool mute;
    double seconds;  // 0: refused with invalidRange
  };
  const Case cases[] = {
      {"0", "2000000", true, 2.0},
      {"800000", "2000000", false, 1.2},
      {"1200000", "1800000", false, 0},
      {"1000000", "2000000", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.startUs) + " to " + c.endUs);
    const std::string result = exportSpan(kJobA, source, fingerprint, c.startUs, c.endUs, c.mute);
    if (c.seconds == 0) {
      EXPECT_TRUE(contains(result, errorCode("invalidRange"))) << result;
      EXPECT_FALSE(anyJobFolder());
      continue;
    }
    std::smatch duration;
    // The video stream alone must also last the whole span, and decoding the whole output with
    // ffmpeg must print nothing to stderr.
    ASSERT_TRUE(std::regex_search(result, duration, std::regex(R"("duration":([0-9.]+))"))) << result;
    EXPECT_NEAR(std::stod(duration[1]), c.seconds, 0.001);
    EXPECT_NEAR(std::stod(testsupport::probeStream(outputOf(kJobA), "v:0", "duration")), c.seconds, 0.001);
    const auto decoded = testsupport::runProcess(
        {"ffmpeg", "-nostdin", "-v", "error", "-i", outputOf(kJobA).string(), "-f", "null", "-"});
    EXPECT_EQ(decoded.err, "");
    call("release", kJobA);
  }
}

// An upper-case copy of the digest is refused as `changedSource`, so fingerprints are compared
// letter for letter. `tooShort` (0.19 s) and `tooLong` (21,600.5 s: its last frame at 21,600 s
// lasts half a second) get `invalidRange` here, where probe reports `unsupportedVideo`.
TEST_F(EditJobsTest, ExportRefusesBadSpansSourcesAndFingerprints) {
  const std::string clip = sha256(sources().clip);
  std::string upper = clip;
  for (char& c : upper) c = static_cast<char>(std::toupper(c));
  struct Case {
    fs::path file;
    std::string fingerprint, startUs, endUs, code;
  };
  const Case cases[] = {
      {sources().clip, clip, "1.5", "1000000", "invalidRange"},
      {sources().clip, clip, "-1", "1000000", "invalidRange"},
      {sources().clip, clip, "0", "199999", "invalidRange"},
      {sources().clip, clip, "0", "3000002", "invalidRange"},
      {sources().clip, clip, "0", "NaN", "invalidRange"},
      {sources().tooShort, sha256(sources().tooShort), "0", "190000", "invalidRange"},
      {sources().tooLong, sha256(sources().tooLong), "0", "1000000", "invalidRange"},
      {sources().clip, upper, "0", "1000000", "changedSource"},
      {sources().clip, sha256(sources().late), "0", "1000000", "changedSource"},
      {sources().sound, sha256(sources().sound), "0", "500000", "unsupportedVideo"},
      {sources().claimsTooLarge, sha256(sources().claimsTooLarge), "0", "500000", "unsupportedVideo"},
      {sources().scaledDownTooWide, sha256(sources().scaledDownTooWide), "0", "500000", "unsupportedVideo"},
      {sources().truncated, sha256(sources().truncated), "0", "500000", "AVFoundationErrorDomain:-11829"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.filename().string() + " " + c.startUs + " " + c.endUs);
    EXPECT_TRUE(contains(exportSpan(kJobA, c.file, c.fingerprint, c.startUs, c.endUs), errorCode(c.code)));
    EXPECT_FALSE(anyJobFolder());
  }
  // 0.2 s is the shortest span taken.
  EXPECT_TRUE(contains(exportSpan(kJobA, sources().clip, clip, "0", "200000"), "value"));
  call("release", kJobA);
}

// A 10 s export at 320 x 240 runs long enough for the cancel to land while it is running.
TEST_F(EditJobsTest, CancelDuringTheExportFailsItAndDeletesTheFolder) {
  const fs::path source =
      testsupport::sharedMovie("ten-seconds.mp4", testsupport::videoArguments(10, 25, 320, 240, true));
  // The export awaits its promise on another thread, so this thread stays free to poll and cancel.
  auto pending =
      std::async(std::launch::async, [&] { return exportSpan(kJobA, source, sha256(source), "0", "10000000"); });
  // The output file appears once the export has started.
  while (!fs::exists(outputOf(kJobA)) && pending.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
  }
  // The loop above also stops if the export settles first, so the test cannot hang waiting for the
  // file.
  call("cancel", kJobA);
  EXPECT_TRUE(contains(pending.get(), errorCode("cancelled")));
  EXPECT_FALSE(fs::exists(jobFolder(kJobA)));
}

// A cancel that comes after the composition is built and before the export
// starts: the exporter is refused and no output is ever written. A picture
// outside the limits, as shown or as coded, is refused before that: before
// any frame is decoded.
TEST_F(EditJobsTest, ACancelledRenderStartsNoExportAndAnOversizedPictureIsRefusedFirst) {
  // The already-stopped job ends `cancelled`, but the oversized sources still end
  // `unsupportedVideo`, so the size check comes before the cancellation check.
  const std::pair<fs::path, std::string> cases[] = {{sources().clip, "cancelled"},
                                                    {sources().claimsTooLarge, "unsupportedVideo"},
                                                    {sources().scaledDownTooWide, "unsupportedVideo"}};
  for (const auto& [source, failure] : cases) {
    SCOPED_TRACE(source.filename().string());
    // A fresh registry is used for each case, bypassing the JavaScript module.
    JobRegistry registry;
    const foundation::URL folder = registry.reserveJob(kJobA);
    fs::copy_file(source, jobFolder(kJobA) / "source.mp4");
    // Stopping the job before the render is spawned is what makes the clip's case end as
    // cancelled.
    registry.stopJob(kJobA, false);
    // Renders 0 to 1,000,000 us without muting. The future rethrows the coroutine's exception from
    // `get`.
    auto render = asio::co_spawn(appframework::sharedConcurrentExecutor(),
                                 renderEdit(registry, kJobA, folder.URLByAppendingPathComponent("source.mp4"),
                                            folder.URLByAppendingPathComponent("edited.mp4"), 0, 1'000'000, false),
                                 asio::use_future);
    // `none` is left in place only if the render succeeds, which fails the check below.
    std::string outcome = "none";
    try {
      render.get();
    } catch (const appframework::CancellationError&) {
      outcome = "cancelled";
    } catch (const EditError& error) {
      outcome = error.code();
    }
    EXPECT_EQ(outcome, failure);
    // For all three cases, no output file is ever written.
    EXPECT_FALSE(fs::exists(outputOf(kJobA)));
    // Finishing the job removes its folder, as the next line checks.
    registry.finishJob(kJobA, folder, false);
    EXPECT_FALSE(fs::exists(jobFolder(kJobA)));
  }
}

}  // namespace
}  // namespace quorin::videoeditor
