/*
 * Tests asset loading under strict options. Tracks, duration and track properties of a made clip
 * load through completion handlers, and the preferred transform is read from the track matrix.
 * Precise timing reads the samples rather than the header, and forbidden or unreadable files fail
 * with a given domain and code. The files are built in a temporary directory by fixture helpers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "media/AVError.h"
#include "media/AVURLAsset.h"
#include "media/tests/MediaTestSupport.h"
#include "testsupport/MediaFixtures.h"
#include "testsupport/TempDir.h"

namespace media {
namespace {

using testsupport::TempDir;

// Forbids every reference outside the file and asks for precise timing; the refusal and duration
// tests depend on both.
const foundation::Dictionary kStrictOptions{
    {AVURLAssetReferenceRestrictionsKey, static_cast<double>(AVAssetReferenceRestrictionForbidAll)},
    {AVURLAssetPreferPreciseDurationAndTimingKey, true}};

std::shared_ptr<AVURLAsset> openStrict(const std::filesystem::path& path) {
  return AVURLAsset::URLAssetWithURL(foundation::URL::fileURLWithPath(path.string()), kStrictOptions);
}

TEST(AVURLAsset, LoadsTracksDurationAndTrackProperties) {
  TempDir dir;
  testsupport::makeVideo(dir / "clip.mp4", 2.5, 10, 160, 120, true);
  auto asset = openStrict(dir / "clip.mp4");

  // The checks below expect the completion to run exactly once and not on the test thread.
  auto video = await<AVAssetTrackList>([&](auto h) { asset->loadTracksWithMediaType(AVMediaTypeVideo, h); });
  ASSERT_FALSE(video.error);
  EXPECT_EQ(video.calls, 1);
  EXPECT_NE(video.thread, std::this_thread::get_id());
  ASSERT_EQ(video.value.size(), 1u);
  // The clip made with true as its last argument is expected to carry one audio track as well.
  EXPECT_EQ(tracksOf(*asset, AVMediaTypeAudio).size(), 1u);

  auto duration = await<CMTime>([&](auto h) { asset->loadDuration(h); });
  ASSERT_FALSE(duration.error);
  EXPECT_DOUBLE_EQ(CMTimeGetSeconds(duration.value), 2.5);

  auto& track = *video.value.front();
  auto size = await<foundation::CGSize>([&](auto h) { track.loadNaturalSize(h); });
  EXPECT_EQ(size.value, (foundation::CGSize{160, 120}));
  EXPECT_NE(size.thread, std::this_thread::get_id());
  auto transform = await<CGAffineTransform>([&](auto h) { track.loadPreferredTransform(h); });
  EXPECT_TRUE(CGAffineTransformIsIdentity(transform.value));
  auto range = await<CMTimeRange>([&](auto h) { track.loadTimeRange(h); });
  EXPECT_DOUBLE_EQ(CMTimeGetSeconds(range.value.start), 0.0);
  EXPECT_DOUBLE_EQ(CMTimeGetSeconds(range.value.duration), 2.5);
}

TEST(AVURLAsset, PreferredTransformComesFromTheTrackHeader) {
  TempDir dir;
  testsupport::makeVideo(dir / "turned.mp4", 1, 10, 160, 120, false);
  // The matrix turns the 160 by 120 picture a quarter turn: corner (160,0) maps to (120,160) and
  // (0,120) maps to (0,0), so the box is 120 by 160.
  testsupport::setTrackMatrix(dir / "turned.mp4", 0, 1, -1, 0, 120, 0);
  auto tracks = tracksOf(*openStrict(dir / "turned.mp4"), AVMediaTypeVideo);
  ASSERT_EQ(tracks.size(), 1u);
  const CGAffineTransform expected{0, 1, -1, 0, 120, 0};
  EXPECT_EQ(tracks.front()->preferredTransform(), expected);
  const auto box = CGRectApplyAffineTransform({{0, 0}, tracks.front()->naturalSize()}, expected);
  EXPECT_EQ(box.size, (foundation::CGSize{120, 160}));
}

TEST(AVURLAsset, AudioOnlyFileHasNoVideoTracks) {
  TempDir dir;
  testsupport::runFFmpeg({"-f", "lavfi", "-i", "sine=duration=1", "-c:a", "aac"}, dir / "sound.mp4");
  auto asset = openStrict(dir / "sound.mp4");
  EXPECT_TRUE(tracksOf(*asset, AVMediaTypeVideo).empty());
  EXPECT_EQ(tracksOf(*asset, AVMediaTypeAudio).size(), 1u);
}

TEST(AVURLAsset, PreciseTimingReadsTheSamplesNotTheHeader) {
  TempDir dir;
  testsupport::makeVideo(dir / "clip.mp4", 2, 10, 160, 120, false);
  testsupport::setMovieHeaderDuration(dir / "clip.mp4", 99'999);  // 99.999 s at the usual 1000 scale
  auto precise = await<CMTime>([&](auto h) { openStrict(dir / "clip.mp4")->loadDuration(h); });
  // With precise timing the duration comes from the samples: two seconds, not the edited header.
  EXPECT_DOUBLE_EQ(CMTimeGetSeconds(precise.value), 2.0);
  auto stated = await<CMTime>([&](auto h) {
    // Without options, the header's stated duration is what loads.
    AVURLAsset::URLAssetWithURL(foundation::URL::fileURLWithPath((dir / "clip.mp4").string()))->loadDuration(h);
  });
  EXPECT_DOUBLE_EQ(CMTimeGetSeconds(stated.value), 99.999);
}

TEST(AVURLAsset, TrackThatStartsLateKeepsItsStartFromTheEditList) {
  // The edit list delays the audio, so the track starts at 2 s and lasts 2 s.
  auto audio = tracksOf(*openStrict(testsupport::lateAudioMovie()), AVMediaTypeAudio);
  ASSERT_EQ(audio.size(), 1u);
  EXPECT_DOUBLE_EQ(CMTimeGetSeconds(audio.front()->timeRange().start), 2.0);
  EXPECT_DOUBLE_EQ(CMTimeGetSeconds(audio.front()->timeRange().duration), 2.0);
}

TEST(AVURLAsset, RefusesFilesItMustNotOrCannotRead) {
  TempDir dir;
  testsupport::makeVideo(dir / "whole.mp4", 1, 10, 160, 120, false);
  const std::string whole = testsupport::readFile(dir / "whole.mp4");

  std::filesystem::copy_file(dir / "whole.mp4", dir / "external.mp4");
  testsupport::markDataReferencesExternal(dir / "external.mp4");
  // Keeps only the file's first 32 bytes and fills the rest, so parsing fails after the opening
  // bytes.
  testsupport::writeFile(dir / "garbage.mp4", whole.substr(0, 32) + std::string(4000, '\x5a'));
  // The first half of a file written without faststart, which the test expects to fail parsing.
  testsupport::writeFile(dir / "no-movie-box.mp4", whole.substr(0, whole.size() / 2));
  testsupport::runFFmpeg({"-i", (dir / "whole.mp4").string(), "-c", "copy", "-movflags", "+faststart"},
                         dir / "faststart.mp4");
  const std::string faststart = testsupport::readFile(dir / "faststart.mp4");
  // With faststart the movie box comes first, so two thirds keeps the box but cuts into the sample
  // data.
  testsupport::writeFile(dir / "cut-samples.mp4", faststart.substr(0, faststart.size() * 2 / 3));
  // Matroska content under an .mp4 name must still fail to parse.
  testsupport::runFFmpeg({"-i", (dir / "whole.mp4").string(), "-c", "copy", "-f", "matroska"}, dir / "matroska.mp4");

  struct Case {
    std::string url;
    std::string domain;
    long code;
  };
  auto file = [&](const char* name) { return foundation::URL::fileURLWithPath((dir / name).string()).absoluteString(); };
  // A file that does not exist gives FileFormatNotRecognized, and a remote URL gives
  // NSURLErrorUnsupportedURL in the URL domain.
  const Case cases[] = {
      {file("external.mp4"), AVFoundationErrorDomain, AVErrorReferenceForbiddenByReferencePolicy},
      {file("garbage.mp4"), AVFoundationErrorDomain, AVErrorFileFailedToParse},
      {file("no-movie-box.mp4"), AVFoundationErrorDomain, AVErrorFileFailedToParse},
      {file("cut-samples.mp4"), AVFoundationErrorDomain, AVErrorFileFailedToParse},
      {file("matroska.mp4"), AVFoundationErrorDomain, AVErrorFileFailedToParse},
      {file("missing.mp4"), AVFoundationErrorDomain, AVErrorFileFormatNotRecognized},
      {"https://example.com/clip.mp4", NSURLErrorDomain, NSURLErrorUnsupportedURL},
  };
  // For each case, both the track load and the duration load must fail with the same code, and no
  // tracks may come back.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto asset = AVURLAsset::URLAssetWithURL(*foundation::URL::URLWithString(c.url), kStrictOptions);
    auto loaded = await<AVAssetTrackList>([&](auto h) { asset->loadTracksWithMediaType(AVMediaTypeVideo, h); });
    ASSERT_TRUE(loaded.error);
    EXPECT_EQ(loaded.error->domain(), c.domain);
    EXPECT_EQ(loaded.error->code(), c.code);
    EXPECT_TRUE(loaded.value.empty());
    auto duration = await<CMTime>([&](auto h) { asset->loadDuration(h); });
    ASSERT_TRUE(duration.error);
    EXPECT_EQ(duration.error->code(), c.code);
  }
}

}  // namespace
}  // namespace media
