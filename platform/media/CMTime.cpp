#include "media/CMTime.h"

#include <cmath>
#include <limits>
#include <numeric>

namespace media {

const CMTime kCMTimeZero{0, 1, kCMTimeFlags_Valid, 0};
const CMTime kCMTimeInvalid{0, 0, 0, 0};
const CMTime kCMTimeIndefinite{0, 0, kCMTimeFlags_Valid | kCMTimeFlags_Indefinite, 0};

namespace {

__extension__ typedef __int128 Wide;

// The scale two numeric times share: their least common multiple when it
// fits, else the larger of the two.
CMTimeScale commonScale(CMTimeScale a, CMTimeScale b) {
  const int64_t lcm = std::lcm(static_cast<int64_t>(a), static_cast<int64_t>(b));
  if (lcm <= std::numeric_limits<CMTimeScale>::max()) return static_cast<CMTimeScale>(lcm);
  return a > b ? a : b;
}

bool fitsInValue(Wide value) {
  return value >= std::numeric_limits<CMTimeValue>::min() && value <= std::numeric_limits<CMTimeValue>::max();
}

// `value` moved from scale `from` to scale `to`, rounded toward zero; sets
// `rounded` when it was not exact. The wide result may not fit a time value.
Wide rescale(CMTimeValue value, CMTimeScale from, CMTimeScale to, bool& rounded) {
  const Wide scaled = static_cast<Wide>(value) * to;
  if (scaled % from != 0) rounded = true;
  return scaled / from;
}

// Combines two times with `op` on their values at a common scale, after the
// rules for invalid and indefinite operands. A result that does not fit a
// time value is invalid: it has no place on any real timeline.
template <typename Op>
CMTime combine(CMTime a, CMTime b, Op op) {
  if (!CMTIME_IS_VALID(a) || !CMTIME_IS_VALID(b)) return kCMTimeInvalid;
  if (CMTIME_IS_INDEFINITE(a) || CMTIME_IS_INDEFINITE(b)) return kCMTimeIndefinite;
  const CMTimeScale scale = commonScale(a.timescale, b.timescale);
  bool rounded = false;
  const Wide value = op(rescale(a.value, a.timescale, scale, rounded), rescale(b.value, b.timescale, scale, rounded));
  if (!fitsInValue(value)) return kCMTimeInvalid;
  CMTime result = CMTimeMake(static_cast<CMTimeValue>(value), scale);
  if (rounded) result.flags |= kCMTimeFlags_HasBeenRounded;
  return result;
}

}  // namespace

CMTime CMTimeMake(CMTimeValue value, CMTimeScale timescale) {
  if (timescale <= 0) return kCMTimeInvalid;
  return CMTime{value, timescale, kCMTimeFlags_Valid, 0};
}

CMTime CMTimeMakeWithSeconds(double seconds, CMTimeScale preferredTimescale) {
  if (!std::isfinite(seconds) || preferredTimescale <= 0) return kCMTimeInvalid;
  const double value = std::round(seconds * preferredTimescale);
  // 2^63 is the first double past the largest time value.
  constexpr double kLimit = 9'223'372'036'854'775'808.0;
  if (!(value > -kLimit && value < kLimit)) return kCMTimeInvalid;
  return CMTimeMake(static_cast<CMTimeValue>(value), preferredTimescale);
}

double CMTimeGetSeconds(CMTime time) {
  if (!CMTIME_IS_NUMERIC(time)) return std::numeric_limits<double>::quiet_NaN();
  return static_cast<double>(time.value) / time.timescale;
}

CMTime CMTimeConvertScale(CMTime time, CMTimeScale timescale) {
  if (!CMTIME_IS_NUMERIC(time) || timescale <= 0) return time;
  const Wide scaled = static_cast<Wide>(time.value) * timescale;
  const Wide half = time.timescale / 2;
  const Wide rounded = scaled >= 0 ? (scaled + half) / time.timescale : (scaled - half) / time.timescale;
  if (!fitsInValue(rounded)) return kCMTimeInvalid;
  CMTime result = CMTimeMake(static_cast<CMTimeValue>(rounded), timescale);
  if (scaled % time.timescale != 0) result.flags |= kCMTimeFlags_HasBeenRounded;
  return result;
}

bool CMTIME_IS_VALID(CMTime time) { return (time.flags & kCMTimeFlags_Valid) != 0; }
bool CMTIME_IS_INDEFINITE(CMTime time) {
  return CMTIME_IS_VALID(time) && (time.flags & kCMTimeFlags_Indefinite) != 0;
}
bool CMTIME_IS_NUMERIC(CMTime time) { return CMTIME_IS_VALID(time) && !CMTIME_IS_INDEFINITE(time); }

int32_t CMTimeCompare(CMTime a, CMTime b) {
  auto rank = [](CMTime t) { return !CMTIME_IS_VALID(t) ? 0 : CMTIME_IS_INDEFINITE(t) ? 2 : 1; };
  if (rank(a) != rank(b)) return rank(a) < rank(b) ? -1 : 1;
  if (rank(a) != 1) return 0;
  const Wide left = static_cast<Wide>(a.value) * b.timescale;
  const Wide right = static_cast<Wide>(b.value) * a.timescale;
  return left < right ? -1 : left > right ? 1 : 0;
}

CMTime CMTimeAdd(CMTime a, CMTime b) {
  return combine(a, b, [](Wide x, Wide y) { return x + y; });
}

CMTime CMTimeSubtract(CMTime minuend, CMTime subtrahend) {
  return combine(minuend, subtrahend, [](Wide x, Wide y) { return x - y; });
}

CMTime CMTimeMinimum(CMTime a, CMTime b) {
  if (!CMTIME_IS_VALID(a) || !CMTIME_IS_VALID(b)) return kCMTimeInvalid;
  return CMTimeCompare(a, b) <= 0 ? a : b;
}

CMTime CMTimeMaximum(CMTime a, CMTime b) {
  if (!CMTIME_IS_VALID(a) || !CMTIME_IS_VALID(b)) return kCMTimeInvalid;
  return CMTimeCompare(a, b) >= 0 ? a : b;
}

}  // namespace media
