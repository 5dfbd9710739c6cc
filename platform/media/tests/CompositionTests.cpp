/*
 * Tests AVMutableComposition against one generated clip of 160x120 video with an audio track,
 * about three seconds long, made once per suite in a temporary directory. Each test builds a fresh
 * composition whose tracks only refer to the clip's tracks, then reads back segments, durations,
 * track IDs, sizes and transforms. Refused insertions must throw an NSError with
 * AVErrorInvalidSourceMedia and leave no segment behind.
 */
#include <gtest/gtest.h>

#include "media/AVError.h"
#include "media/AVMutableComposition.h"
#include "media/AVURLAsset.h"
#include "testsupport/MediaFixtures.h"
#include "testsupport/TempDir.h"

namespace media {
namespace {

// A timescale of 1000 holds the half and whole seconds used here exactly, so EXPECT_DOUBLE_EQ on
// the seconds read back can hold.
CMTime seconds(double value) { return CMTimeMakeWithSeconds(value, 1000); }
CMTimeRange span(double from, double to) { return CMTimeRangeFromTimeToTime(seconds(from), seconds(to)); }

// Checks the start and the end (start plus duration), so a wrong start shows even when the length
// is right.
void expectRange(const CMTimeRange& range, double from, double to) {
  EXPECT_DOUBLE_EQ(CMTimeGetSeconds(range.start), from);
  EXPECT_DOUBLE_EQ(CMTimeGetSeconds(CMTimeRangeGetEnd(range)), to);
}

// One source file serves every case: compositions only refer to it.
class CompositionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new testsupport::TempDir;
    testsupport::makeVideo(*dir_ / "clip.mp4", 3, 10, 160, 120, true);
    auto asset = AVURLAsset::URLAssetWithURL(foundation::URL::fileURLWithPath((*dir_ / "clip.mp4").string()));
    // Any track that is not video lands in audio_, and a later track of a type overwrites an
    // earlier one.
    for (const auto& track : asset->tracks()) (track->mediaType() == AVMediaTypeVideo ? video_ : audio_) = track;
  }
  static void TearDownTestSuite() {
    video_.reset();
    audio_.reset();
    delete dir_;
  }

  static inline testsupport::TempDir* dir_ = nullptr;
  static inline std::shared_ptr<AVAssetTrack> video_;
  static inline std::shared_ptr<AVAssetTrack> audio_;
};

TEST_F(CompositionTest, InsertionsPlaceSegmentsAndMoveLaterOnes) {
  auto composition = AVMutableComposition::composition();
  auto track = composition->addMutableTrackWithMediaType(AVMediaTypeVideo, kCMPersistentTrackID_Invalid);
  ASSERT_TRUE(track);
  track->insertTimeRange(span(1, 2), *video_, kCMTimeZero);
  track->insertTimeRange(span(0, 0.5), *video_, seconds(0.5));  // splits the first segment

  // Trace: the first insertion maps source 1..2 to target 0..1; inserting source 0..0.5 at 0.5
  // cuts it into 0..0.5 (source 1..1.5) and a rest moved on by the inserted half second to 1..1.5
  // (source 1.5..2), so the composition lasts 1.5 s.
  const auto segments = track->segments();
  ASSERT_EQ(segments.size(), 3u);
  expectRange(segments[0].target, 0, 0.5);
  expectRange(segments[0].source, 1, 1.5);
  expectRange(segments[1].target, 0.5, 1);
  expectRange(segments[1].source, 0, 0.5);
  expectRange(segments[2].target, 1, 1.5);
  expectRange(segments[2].source, 1.5, 2);
  EXPECT_EQ(segments[1].sourceTrackID, video_->trackID());
  EXPECT_DOUBLE_EQ(CMTimeGetSeconds(composition->duration()), 1.5);
  EXPECT_EQ(track->naturalSize(), (foundation::CGSize{160, 120}));

  // A quarter turn whose x offset equals the 120-pixel height.
  const CGAffineTransform turn{0, 1, -1, 0, 120, 0};
  track->setPreferredTransform(turn);
  EXPECT_EQ(track->preferredTransform(), turn);
}

// With 0 the composition picks the lowest free ID, 1 then 2; asking for the taken 2, or for a type
// other than video or audio, returns null and adds no track.
TEST_F(CompositionTest, TracksGetFreeIdsAndOnlyVideoOrAudio) {
  auto composition = AVMutableComposition::composition();
  EXPECT_EQ(composition->addMutableTrackWithMediaType(AVMediaTypeVideo, 0)->trackID(), 1);
  EXPECT_EQ(composition->addMutableTrackWithMediaType(AVMediaTypeAudio, 0)->trackID(), 2);
  EXPECT_FALSE(composition->addMutableTrackWithMediaType(AVMediaTypeAudio, 2));
  EXPECT_FALSE(composition->addMutableTrackWithMediaType("text", 0));
  EXPECT_EQ(composition->tracks().size(), 2u);
}

TEST_F(CompositionTest, RefusesInsertionsThatCannotBeMade) {
  auto composition = AVMutableComposition::composition();
  auto track = composition->addMutableTrackWithMediaType(AVMediaTypeVideo, 0);
  // Only an NSError with AVErrorInvalidSourceMedia counts as refused; any other exception
  // propagates and fails the test, and a call that returns normally gives false.
  auto refused = [&](CMTimeRange range, const AVAssetTrack& source, CMTime at) {
    try {
      track->insertTimeRange(range, source, at);
    } catch (const foundation::NSError& error) {
      EXPECT_EQ(error.code(), AVErrorInvalidSourceMedia);
      return true;
    }
    return false;
  };
  EXPECT_TRUE(refused(span(0, 1), *audio_, kCMTimeZero));      // another media type
  EXPECT_TRUE(refused(span(1, 1), *video_, kCMTimeZero));      // empty
  EXPECT_TRUE(refused(span(0, 1), *video_, seconds(-1)));      // before zero
  EXPECT_TRUE(refused(span(0, 1), *video_, kCMTimeInvalid));
  EXPECT_TRUE(track->segments().empty());

  // Past the source's end the span is left empty, and still takes its place.
  track->insertTimeRange(span(2, 3.5), *video_, kCMTimeZero);
  // Inserting at zero moves the earlier segment on by one second to target 1..2; its source is cut
  // to 2..3 at the clip's end, and only the two segments with media are listed.
  track->insertTimeRange(span(0, 1), *video_, kCMTimeZero);
  const auto segments = track->segments();
  ASSERT_EQ(segments.size(), 2u);
  expectRange(segments[0].target, 0, 1);
  expectRange(segments[1].target, 1, 2);
  expectRange(segments[1].source, 2, 3);
}

}  // namespace
}  // namespace media
