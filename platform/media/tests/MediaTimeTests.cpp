/*
 * Tests the time and geometry helpers: exact CMTime arithmetic across timescales, how invalid and
 * indefinite times spread through operations, that results overflowing the value type turn invalid
 * instead of wrapping, CMTimeRange intersections, and the bounding boxes
 * CGRectApplyAffineTransform gives for turned, flipped and scaled frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "media/CGAffineTransform.h"
#include "media/CMTimeRange.h"

namespace media {
namespace {

TEST(CMTime, ArithmeticIsExactAcrossTimeScales) {
  const CMTime third = CMTimeMake(1, 3);
  const CMTime half = CMTimeMake(1, 2);
  // 1/3 + 1/2 = 2/6 + 3/6 = 5/6, kept exact in the common timescale 6.
  const CMTime sum = CMTimeAdd(third, half);
  EXPECT_EQ(CMTimeCompare(sum, CMTimeMake(5, 6)), 0);
  EXPECT_EQ(sum.timescale, 6);
  // 3/6 - 2/6 = 1/6.
  EXPECT_EQ(CMTimeCompare(CMTimeSubtract(half, third), CMTimeMake(1, 6)), 0);
  // 1 microsecond past ten seconds is later than ten seconds in a 600 scale.
  EXPECT_EQ(CMTimeCompare(CMTimeMake(10'000'001, 1'000'000), CMTimeMake(6000, 600)), 1);
  // The minimum of 10 s and 10.000001 s is the 600-scale time, which equals 10/1 across scales.
  EXPECT_EQ(CMTimeCompare(CMTimeMinimum(CMTimeMake(6000, 600), CMTimeMake(10'000'001, 1'000'000)),
                          CMTimeMake(10, 1)),
            0);
  // 21600500/1000 is 21600.5, which a double holds exactly.
  EXPECT_DOUBLE_EQ(CMTimeGetSeconds(CMTimeMake(21'600'500, 1000)), 21600.5);
}

TEST(CMTime, InvalidAndIndefiniteTimesPropagate) {
  EXPECT_FALSE(CMTIME_IS_VALID(CMTimeMake(1, 0)));
  EXPECT_TRUE(std::isnan(CMTimeGetSeconds(kCMTimeInvalid)));
  EXPECT_TRUE(std::isnan(CMTimeGetSeconds(kCMTimeIndefinite)));
  EXPECT_FALSE(CMTIME_IS_VALID(CMTimeSubtract(kCMTimeInvalid, kCMTimeZero)));
  EXPECT_TRUE(CMTIME_IS_INDEFINITE(CMTimeAdd(kCMTimeIndefinite, CMTimeMake(1, 1))));
  EXPECT_FALSE(CMTIME_IS_VALID(CMTimeMinimum(kCMTimeInvalid, CMTimeMake(1, 1))));
  // Indefinite counts as later than any finite time, so the minimum is the finite 5 s; invalid
  // sorts before zero.
  EXPECT_EQ(CMTimeCompare(CMTimeMinimum(kCMTimeIndefinite, CMTimeMake(5, 1)), CMTimeMake(5, 1)), 0);
  EXPECT_EQ(CMTimeCompare(kCMTimeInvalid, kCMTimeZero), -1);
  EXPECT_EQ(CMTimeCompare(kCMTimeIndefinite, CMTimeMake(1'000'000, 1)), 1);
}

// An edit list of two huge entries, and times brought to a finer scale, must
// not wrap around: what does not fit is no time at all.
TEST(CMTime, ResultsThatDoNotFitAreInvalid) {
  constexpr CMTimeValue kLargest = std::numeric_limits<CMTimeValue>::max();
  const CMTime huge = CMTimeMake(kLargest, 1);
  // Each overflows CMTimeValue: the sum of two maxima, the maximum scaled by 1000, 1e300 s at
  // scale 600, -9.3e18 s below the type's minimum, and a range end of maximum plus maximum.
  const CMTime invalid[] = {
      CMTimeAdd(huge, huge),
      CMTimeAdd(huge, CMTimeMake(1, 2)),  // the common scale of 2 doubles the value
      CMTimeSubtract(CMTimeMake(-kLargest, 1), huge),
      CMTimeConvertScale(huge, 1000),
      CMTimeMakeWithSeconds(1e300, 600),
      CMTimeMakeWithSeconds(-9.3e18, 1),
      CMTimeRangeGetEnd(CMTimeRangeMake(huge, huge)),
  };
  for (const CMTime& time : invalid) {
    EXPECT_FALSE(CMTIME_IS_VALID(time));
    EXPECT_TRUE(std::isnan(CMTimeGetSeconds(time)));
  }
  // Results that still fit stay exact: max - 1, and -max - 1, which is exactly the type's minimum.
  EXPECT_EQ(CMTimeAdd(huge, CMTimeMake(-1, 1)).value, kLargest - 1);
  EXPECT_EQ(CMTimeSubtract(CMTimeMake(-kLargest, 1), CMTimeMake(1, 1)).value, std::numeric_limits<CMTimeValue>::min());
}

TEST(CMTimeRange, IntersectionOfOverlappingAndSeparateRanges) {
  const CMTimeRange span = CMTimeRangeFromTimeToTime(CMTimeMake(1, 1), CMTimeMake(3, 1));
  const CMTimeRange audio = CMTimeRangeFromTimeToTime(CMTimeMake(2, 1), CMTimeMake(10, 1));
  // 1..3 and 2..10 overlap in 2..3: start 2, duration 1.
  const CMTimeRange overlap = CMTimeRangeGetIntersection(span, audio);
  EXPECT_EQ(CMTimeCompare(overlap.start, CMTimeMake(2, 1)), 0);
  EXPECT_EQ(CMTimeCompare(overlap.duration, CMTimeMake(1, 1)), 0);

  const CMTimeRange early = CMTimeRangeFromTimeToTime(kCMTimeZero, CMTimeMake(1, 2));
  // Ranges that do not meet give an empty range of zero duration, not an invalid one.
  const CMTimeRange none = CMTimeRangeGetIntersection(span, early);
  EXPECT_TRUE(CMTIMERANGE_IS_EMPTY(none));
  EXPECT_EQ(CMTimeGetSeconds(none.duration), 0.0);

  // An end before the start, and an intersection with an invalid range, both give invalid ranges.
  EXPECT_FALSE(CMTIMERANGE_IS_VALID(CMTimeRangeFromTimeToTime(CMTimeMake(3, 1), CMTimeMake(1, 1))));
  EXPECT_FALSE(CMTIMERANGE_IS_VALID(CMTimeRangeGetIntersection(span, kCMTimeRangeInvalid)));
}

TEST(CGAffineTransform, BoundingBoxOfATransformedRectangle) {
  struct Case {
    CGAffineTransform transform;
    double width, height;
  };
  const foundation::CGRect frame{{0, 0}, {1920, 1080}};
  const Case cases[] = {
      {CGAffineTransformIdentity, 1920, 1080},
      {{0, 1, -1, 0, 1080, 0}, 1080, 1920},     // a quarter turn clockwise
      {{0, -1, 1, 0, 0, 1920}, 1080, 1920},     // a quarter turn back
      {{-1, 0, 0, -1, 1920, 1080}, 1920, 1080}, // upside down
      {{0.5, 0, 0, 2, 0, 0}, 960, 2160},        // scaled
  };
  // With a=0, b=1, c=-1, d=0, tx=1080 a point (x, y) goes to (1080 - y, x), so the 1920x1080 frame
  // covers x 0..1080 and y 0..1920: a 1080x1920 box.
  for (const Case& c : cases) {
    const foundation::CGRect box = CGRectApplyAffineTransform(frame, c.transform);
    EXPECT_DOUBLE_EQ(box.size.width, c.width);
    EXPECT_DOUBLE_EQ(box.size.height, c.height);
  }
  // That offset of 1080 brings the turned box back to the origin.
  const foundation::CGRect shifted = CGRectApplyAffineTransform(frame, {0, 1, -1, 0, 1080, 0});
  EXPECT_DOUBLE_EQ(shifted.origin.x, 0);
  EXPECT_DOUBLE_EQ(shifted.origin.y, 0);
}

}  // namespace
}  // namespace media
