/*
 * Tests AVAssetExportSession end to end: each test makes a source with the testsupport helpers or
 * ffmpeg, optionally cuts it into a composition with trimmed, and runs the export through
 * runExport, which waits for the completion handler and records status, error, call count and
 * thread. Successful exports are reopened and checked for duration, tracks, size, transform and
 * codec properties. Failing ones (a size limit, a cancel, unreadable media, a taken path, no file
 * type) must report the expected error and leave no new output file.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "media/AVError.h"
#include "media/AVMutableComposition.h"
#include "media/AVURLAsset.h"
#include "media/tests/MediaTestSupport.h"
#include "testsupport/MediaFixtures.h"
#include "testsupport/TempDir.h"

namespace media {
namespace {

using testsupport::TempDir;
namespace fs = std::filesystem;

foundation::URL fileURL(const fs::path& path) { return foundation::URL::fileURLWithPath(path.string()); }
// A timescale of 1000 keeps millisecond spans such as 0.55 exact.
CMTime seconds(double value) { return CMTimeMakeWithSeconds(value, 1000); }
CMTimeRange span(double from, double to) { return CMTimeRangeFromTimeToTime(seconds(from), seconds(to)); }

// Asks for precise duration and timing, so durations read back from outputs are not estimates.
std::shared_ptr<AVURLAsset> open(const fs::path& path) {
  return AVURLAsset::URLAssetWithURL(fileURL(path), {{AVURLAssetPreferPreciseDurationAndTimingKey, true}});
}

// Sets both the output URL and the MPEG-4 file type; FailsWithoutUsableOutputSettings builds a
// session by hand where the type must stay unset.
std::shared_ptr<AVAssetExportSession> sessionFor(std::shared_ptr<AVAsset> asset, const fs::path& output) {
  auto session = AVAssetExportSession::initWithAsset(std::move(asset), AVAssetExportPresetHighestQuality);
  session->setOutputURL(fileURL(output));
  session->setOutputFileType(AVFileTypeMPEG4);
  return session;
}

// A composition of the span of the source's video at zero and of the
// overlapping audio at its place relative to the span, as an editor makes it.
std::shared_ptr<AVMutableComposition> trimmed(AVAsset& source, CMTimeRange range, bool withAudio = true) {
  auto composition = AVMutableComposition::composition();
  // front() requires the source to have at least one video track.
  auto sourceVideo = tracksOf(source, AVMediaTypeVideo).front();
  auto video = composition->addMutableTrackWithMediaType(AVMediaTypeVideo, kCMPersistentTrackID_Invalid);
  video->insertTimeRange(range, *sourceVideo, kCMTimeZero);
  // Copying the transform is what carries the source's orientation into the export.
  video->setPreferredTransform(sourceVideo->preferredTransform());
  auto sourceAudio = tracksOf(source, AVMediaTypeAudio);
  if (withAudio && !sourceAudio.empty()) {
    // Only the audio lying inside the span is taken, since the source's audio may start late or
    // end early.
    const CMTimeRange overlap = CMTimeRangeGetIntersection(range, sourceAudio.front()->timeRange());
    // An empty intersection has zero duration and an invalid one gives NaN seconds; both fail this
    // test, so no audio track is added for them.
    if (CMTimeGetSeconds(overlap.duration) > 0) {
      // The audio keeps its offset from the span's start: in PlacesAudioAtItsCompositionTime the
      // span 1..3.5 with an expected audio start of 1 and length of 1.5 matches an overlap of
      // 2..3.5 inserted at 1.
      composition->addMutableTrackWithMediaType(AVMediaTypeAudio, kCMPersistentTrackID_Invalid)
          ->insertTimeRange(overlap, *sourceAudio.front(), CMTimeSubtract(overlap.start, range.start));
    }
  }
  return composition;
}

// A preset other than highest quality gives no session, and a fresh session reports Unknown until
// an export starts.
TEST(AVAssetExportSession, OffersTheHighestQualityPresetAndItsFileTypes) {
  TempDir dir;
  testsupport::makeVideo(dir / "clip.mp4", 1, 10, 160, 120, false);
  EXPECT_FALSE(AVAssetExportSession::initWithAsset(open(dir / "clip.mp4"), "AVAssetExportPresetPassthrough"));
  auto session = AVAssetExportSession::initWithAsset(open(dir / "clip.mp4"), AVAssetExportPresetHighestQuality);
  ASSERT_TRUE(session);
  EXPECT_EQ(session->status(), AVAssetExportSessionStatusUnknown);
  const auto types = session->supportedFileTypes();
  EXPECT_NE(std::find(types.begin(), types.end(), AVFileTypeMPEG4), types.end());
}

TEST(AVAssetExportSession, ExportsATrimmedSpanWithItsOrientationAndAudio) {
  TempDir dir;
  // Noise makes the encoder spend the bit rate it was given.
  testsupport::runFFmpeg({"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=10:duration=3", "-f", "lavfi", "-i",
                          "anoisesrc=sample_rate=48000:duration=3", "-ac", "2", "-c:v", "libx264", "-preset",
                          "ultrafast", "-c:a", "aac"},
                         dir / "clip.mp4");
  // Gives the clip's video track a quarter-turn matrix that the output must keep.
  testsupport::setTrackMatrix(dir / "clip.mp4", 0, 1, -1, 0, 120, 0);
  auto source = open(dir / "clip.mp4");
  // Starts in the middle of a frame: the frame on screen then opens the output.
  auto session = sessionFor(trimmed(*source, span(0.55, 2.0)), dir / "out.mp4");

  const ExportOutcome outcome = runExport(session);
  ASSERT_EQ(outcome.status, AVAssetExportSessionStatusCompleted) << outcome.error->localizedDescription();
  EXPECT_FALSE(outcome.error);
  EXPECT_EQ(outcome.calls, 1);
  // The handler must run on a thread other than the test's.
  EXPECT_NE(outcome.thread, std::this_thread::get_id());

  auto output = open(dir / "out.mp4");
  // The span 0.55..2.0 is 1.45 s long; the tolerance of 0.1 s is one frame at 10 fps.
  EXPECT_NEAR(CMTimeGetSeconds(output->duration()), 1.45, 0.1);
  auto video = tracksOf(*output, AVMediaTypeVideo);
  ASSERT_EQ(video.size(), 1u);
  EXPECT_NEAR(CMTimeGetSeconds(video.front()->timeRange().duration), 1.45, 0.1);
  // The size stays unrotated; the turn is carried only by the preferred transform.
  EXPECT_EQ(video.front()->naturalSize(), (foundation::CGSize{160, 120}));
  EXPECT_EQ(video.front()->preferredTransform(), (CGAffineTransform{0, 1, -1, 0, 120, 0}));
  ASSERT_EQ(tracksOf(*output, AVMediaTypeAudio).size(), 1u);

  EXPECT_EQ(testsupport::probeStream(dir / "out.mp4", "v:0", "codec_name"), "h264");
  EXPECT_EQ(testsupport::probeStream(dir / "out.mp4", "v:0", "profile"), "High");
  EXPECT_EQ(testsupport::probeStream(dir / "out.mp4", "a:0", "codec_name"), "aac");
  EXPECT_EQ(testsupport::probeStream(dir / "out.mp4", "a:0", "sample_rate"), "48000");
  EXPECT_EQ(testsupport::probeStream(dir / "out.mp4", "a:0", "channels"), "2");
  EXPECT_GE(std::stol(testsupport::probeStream(dir / "out.mp4", "a:0", "bit_rate")), 180'000);
}

TEST(AVAssetExportSession, PlacesAudioAtItsCompositionTime) {
  TempDir dir;
  auto session = sessionFor(trimmed(*open(testsupport::lateAudioMovie()), span(1, 3.5)), dir / "out.mp4");
  const ExportOutcome outcome = runExport(session);
  ASSERT_EQ(outcome.status, AVAssetExportSessionStatusCompleted) << outcome.error->localizedDescription();

  auto audio = tracksOf(*open(dir / "out.mp4"), AVMediaTypeAudio);
  ASSERT_EQ(audio.size(), 1u);
  // The encoder's priming (one AAC frame) comes just before the first sample.
  EXPECT_NEAR(CMTimeGetSeconds(audio.front()->timeRange().start), 1.0, 0.025);
  EXPECT_NEAR(CMTimeGetSeconds(audio.front()->timeRange().duration), 1.5, 0.03);
}

// A 33x17 source: the export crops odd dimensions down to even ones, 32x16, and keeps the 10 fps
// rate and the one-second length.
TEST(AVAssetExportSession, OddDimensionsLoseTheirLastColumnAndRow) {
  TempDir dir;
  testsupport::runFFmpeg({"-f", "lavfi", "-i", "testsrc2=size=64x48:rate=10:duration=1", "-vf",
                          "scale=33:17,format=rgb24", "-c:v", "png"},
                         dir / "odd.mov");
  ASSERT_EQ(open(dir / "odd.mov")->tracks().front()->naturalSize(), (foundation::CGSize{33, 17}));
  auto session = sessionFor(open(dir / "odd.mov"), dir / "out.mp4");
  const ExportOutcome outcome = runExport(session);
  ASSERT_EQ(outcome.status, AVAssetExportSessionStatusCompleted) << outcome.error->localizedDescription();
  auto video = open(dir / "out.mp4")->tracks().front();
  EXPECT_EQ(video->naturalSize(), (foundation::CGSize{32, 16}));
  EXPECT_DOUBLE_EQ(video->nominalFrameRate(), 10.0);
  EXPECT_DOUBLE_EQ(CMTimeGetSeconds(video->timeRange().duration), 1.0);
}

TEST(AVAssetExportSession, FileLengthLimitFailsTheExportAndKeepsNoFile) {
  TempDir dir;
  testsupport::makeVideo(dir / "clip.mp4", 2, 10, 160, 120, true);
  auto session = sessionFor(open(dir / "clip.mp4"), dir / "out.mp4");
  // The test expects 4000 bytes to be too few for the two-second clip, so the limit is hit during
  // the export and the partial file must be removed.
  session->setFileLengthLimit(4000);
  const ExportOutcome outcome = runExport(session);
  EXPECT_EQ(outcome.status, AVAssetExportSessionStatusFailed);
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->code(), AVErrorMaximumFileSizeReached);
  EXPECT_NE(outcome.error->localizedDescription().find("limit"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "out.mp4"));
}

TEST(AVAssetExportSession, CancelEndsTheExportEarlyAndKeepsNoFile) {
  TempDir dir;
  // Ten seconds at 25 fps and 320x240 keeps the export running long enough to be cancelled while
  // in progress.
  testsupport::makeVideo(dir / "clip.mp4", 10, 25, 320, 240, true);
  auto running = sessionFor(open(dir / "clip.mp4"), dir / "running.mp4");
  const auto started = std::chrono::steady_clock::now();
  const ExportOutcome outcome = runExport(running, [&] {
    // Waiting also ends on Failed, so an export that fails before it starts exporting cannot leave
    // this loop spinning.
    while (running->status() != AVAssetExportSessionStatusExporting &&
           running->status() != AVAssetExportSessionStatusFailed) {
      std::this_thread::yield();
    }
    running->cancelExport();
  });
  EXPECT_EQ(outcome.status, AVAssetExportSessionStatusCancelled);
  EXPECT_EQ(outcome.calls, 1);
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->domain(), NSCocoaErrorDomain);
  EXPECT_EQ(outcome.error->code(), NSUserCancelledError);
  EXPECT_FALSE(fs::exists(dir / "running.mp4"));
  // The whole run, cancel included, must end within five seconds.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));

  auto early = sessionFor(open(dir / "clip.mp4"), dir / "early.mp4");
  // A cancel before the export starts makes the later export end as Cancelled and write nothing.
  early->cancelExport();
  EXPECT_EQ(runExport(early).status, AVAssetExportSessionStatusCancelled);
  EXPECT_FALSE(fs::exists(dir / "early.mp4"));
}

// An asset of one video track whose media cannot be had: asking for it throws
// what a library may throw, no platform error.
class UnreadableAsset : public AVAsset {
 public:
  // Each call hands out a new track object.
  AVAssetTrackList tracks() const override { return {std::make_shared<Track>()}; }
  CMTime duration() const override { return CMTimeMake(1, 1); }

 private:
  struct Track : AVAssetTrack {
    Track() : AVAssetTrack(1, AVMediaTypeVideo) {}
    foundation::CGSize naturalSize() const override { return {160, 120}; }
    CGAffineTransform preferredTransform() const override { return {}; }
    CMTimeRange timeRange() const override { return CMTimeRangeMake(kCMTimeZero, CMTimeMake(1, 1)); }
    double nominalFrameRate() const override { return 10; }
    // Reading the media fails with a standard exception, not an NSError; the session must turn it
    // into AVErrorUnknown and still call its handler once.
    std::vector<AVCompositionTrackSegment> segments() const override { throw std::bad_alloc(); }
  };
};

TEST(AVAssetExportSession, AnyFailureCallsTheHandlerOnceAndKeepsNoFile) {
  TempDir dir;
  const ExportOutcome outcome = runExport(sessionFor(std::make_shared<UnreadableAsset>(), dir / "out.mp4"));
  EXPECT_EQ(outcome.status, AVAssetExportSessionStatusFailed);
  EXPECT_EQ(outcome.calls, 1);
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->code(), AVErrorUnknown);
  EXPECT_FALSE(fs::exists(dir / "out.mp4"));
}

TEST(AVAssetExportSession, FailsWithoutUsableOutputSettings) {
  TempDir dir;
  testsupport::makeVideo(dir / "clip.mp4", 1, 10, 160, 120, false);
  // The output path already holds a file; the export must fail with AVErrorFileAlreadyExists and
  // leave its bytes as they were.
  testsupport::writeFile(dir / "taken.mp4", "keep me");

  auto taken = sessionFor(open(dir / "clip.mp4"), dir / "taken.mp4");
  const ExportOutcome refused = runExport(taken);
  EXPECT_EQ(refused.status, AVAssetExportSessionStatusFailed);
  EXPECT_EQ(refused.error->code(), AVErrorFileAlreadyExists);
  EXPECT_EQ(testsupport::readFile(dir / "taken.mp4"), "keep me");

  // Made without sessionFor so that no output file type is set, which must fail as
  // AVErrorExportFailed and write nothing.
  auto untyped = AVAssetExportSession::initWithAsset(open(dir / "clip.mp4"), AVAssetExportPresetHighestQuality);
  untyped->setOutputURL(fileURL(dir / "untyped.mp4"));
  const ExportOutcome noType = runExport(untyped);
  EXPECT_EQ(noType.status, AVAssetExportSessionStatusFailed);
  EXPECT_EQ(noType.error->code(), AVErrorExportFailed);
  EXPECT_FALSE(fs::exists(dir / "untyped.mp4"));
}

}  // namespace
}  // namespace media
