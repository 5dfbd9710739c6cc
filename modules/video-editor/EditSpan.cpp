#include "video-editor/EditSpan.h"

#include <cmath>
#include <cstdint>

#include "video-editor/EditError.h"

namespace quorin::videoeditor {

namespace {

constexpr double kMaxSeconds = 21'600;

bool whole(double value) { return value == std::round(value); }

// The duration in microseconds, rounded down, exactly: whole seconds and
// the rest apart, so that no product overflows. For a duration of 0 to 6 h.
std::int64_t wholeMicroseconds(media::CMTime duration) {
  const std::int64_t seconds = duration.value / duration.timescale;
  const std::int64_t rest = duration.value % duration.timescale;
  return seconds * 1'000'000 + rest * 1'000'000 / duration.timescale;
}

// Whether a whole `endUs` lies at most 1 us past a duration of 0 to 6 h. In
// floating point, endUs <= seconds * 1e6 + 1 fails for some durations
// (1.005 s is 1004999.9999999999 us): compare whole microseconds.
bool endWithinDuration(media::CMTime duration, double endUs) {
  // Past 6 h nothing is within; below that the end converts exactly.
  if (endUs > kMaxSeconds * 1'000'000 + 1) return false;
  return static_cast<std::int64_t>(endUs) - 1 <= wholeMicroseconds(duration);
}

}  // namespace

media::CMTimeRange editSpan(media::CMTime duration, double startUs, double endUs) {
  const double seconds = media::CMTimeGetSeconds(duration);
  // Written so that a not-a-number duration or bound fails.
  const bool valid = std::isfinite(seconds) && seconds >= 0.2 && seconds <= kMaxSeconds && std::isfinite(startUs) &&
                     std::isfinite(endUs) && whole(startUs) && whole(endUs) && startUs >= 0 &&
                     endUs - startUs >= 200'000 &&
                     endWithinDuration(duration, endUs);
  if (!valid) throw EditError(EditError::invalidRange);
  const media::CMTime start = media::CMTimeMake(static_cast<std::int64_t>(startUs), 1'000'000);
  const media::CMTime end = media::CMTimeMake(static_cast<std::int64_t>(endUs), 1'000'000);
  return media::CMTimeRangeFromTimeToTime(start, media::CMTimeMinimum(duration, end));
}

}  // namespace quorin::videoeditor
