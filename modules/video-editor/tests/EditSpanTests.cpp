// The span an export writes, over every whole-millisecond duration from
// 0.2 s to 20 s: an end 1 us past the duration is clipped to it and 2 us past
// is refused, whatever floating point makes of the duration in microseconds.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "media/CMTime.h"
#include "video-editor/EditError.h"
#include "video-editor/EditSpan.h"

namespace quorin::videoeditor {
namespace {

using media::CMTime;
using media::CMTimeMake;

bool refused(CMTime duration, double startUs, double endUs) {
  try {
    editSpan(duration, startUs, endUs);
    return false;
  } catch (const EditError& error) {
    return error.errorCase() == EditError::invalidRange;
  }
}

TEST(EditSpanTest, AnEndOneMicrosecondPastEveryDurationIsClippedAndTwoAreRefused) {
  for (std::int64_t ms = 200; ms <= 20'000; ++ms) {
    // The same duration in a millisecond time scale and in 90 kHz.
    for (const CMTime duration : {CMTimeMake(ms, 1000), CMTimeMake(ms * 90, 90'000)}) {
      SCOPED_TRACE(std::to_string(ms) + " ms at time scale " + std::to_string(duration.timescale));
      const double endUs = static_cast<double>(ms) * 1000;
      const media::CMTimeRange clipped = editSpan(duration, 0, endUs + 1);
      ASSERT_EQ(media::CMTimeCompare(media::CMTimeRangeGetEnd(clipped), duration), 0);
      ASSERT_TRUE(refused(duration, 0, endUs + 2));
    }
  }
}

TEST(EditSpanTest, RefusesBadBoundsAndDurations) {
  const CMTime tenSeconds = CMTimeMake(10, 1);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  struct Case {
    CMTime duration;
    double startUs, endUs;
    bool refused;
  };
  const Case cases[] = {
      {tenSeconds, 0, 10'000'000, false},
      {tenSeconds, 9'800'000, 10'000'001, false},
      {tenSeconds, 0, 199'999, true},
      {tenSeconds, 0, 200'000, false},
      {tenSeconds, 1.5, 1'000'000, true},
      {tenSeconds, -1, 1'000'000, true},
      {tenSeconds, 0, 1e300, true},
      {tenSeconds, 0, nan, true},
      {tenSeconds, -infinity, 1'000'000, true},
      {CMTimeMake(199, 1000), 0, 199'000, true},
      {CMTimeMake(21'600'001, 1000), 0, 1'000'000, true},
      {media::kCMTimeIndefinite, 0, 1'000'000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.startUs) + " to " + std::to_string(c.endUs));
    EXPECT_EQ(refused(c.duration, c.startUs, c.endUs), c.refused);
  }
}

}  // namespace
}  // namespace quorin::videoeditor
