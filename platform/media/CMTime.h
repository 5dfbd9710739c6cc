#pragma once

// Media time as CoreMedia has it: a rational number of seconds, `value` over
// `timescale`, with flags for the valid and indefinite states.
//
// Contract: plain values. Arithmetic and comparison are exact: operands with
// different time scales are brought to their least common multiple when it
// fits in 32 bits, else to the larger scale with rounding toward zero.
// Nothing overflows: a result whose value does not fit 64 bits is invalid.
// An invalid operand makes the result invalid; an indefinite one (and no
// invalid one) makes it indefinite. Comparison orders invalid times first and
// indefinite times last. Safe on any thread.

#include <cstdint>

namespace media {

using CMTimeValue = int64_t;
using CMTimeScale = int32_t;
using CMTimeEpoch = int64_t;

enum CMTimeFlags : uint32_t {
  kCMTimeFlags_Valid = 1u << 0,
  kCMTimeFlags_HasBeenRounded = 1u << 1,
  kCMTimeFlags_Indefinite = 1u << 4,
};

struct CMTime {
  CMTimeValue value = 0;
  CMTimeScale timescale = 0;
  uint32_t flags = 0;
  CMTimeEpoch epoch = 0;
};

// A time of `value` / `timescale` seconds; invalid when the scale is not positive.
CMTime CMTimeMake(CMTimeValue value, CMTimeScale timescale);
// `seconds` at `preferredTimescale`, rounded to the nearest unit; invalid
// when `seconds` is not finite or too large for a time value.
CMTime CMTimeMakeWithSeconds(double seconds, CMTimeScale preferredTimescale);
// Seconds as a double; not-a-number for an invalid or indefinite time.
double CMTimeGetSeconds(CMTime time);
// The same time at another scale, rounded to the nearest unit (invalid when
// it does not fit).
CMTime CMTimeConvertScale(CMTime time, CMTimeScale timescale);

bool CMTIME_IS_VALID(CMTime time);
bool CMTIME_IS_INDEFINITE(CMTime time);
// Valid and not indefinite: a time with a number of seconds.
bool CMTIME_IS_NUMERIC(CMTime time);

// -1, 0 or 1 as `a` is earlier than, equal to or later than `b`.
int32_t CMTimeCompare(CMTime a, CMTime b);
CMTime CMTimeAdd(CMTime a, CMTime b);
CMTime CMTimeSubtract(CMTime minuend, CMTime subtrahend);
CMTime CMTimeMinimum(CMTime a, CMTime b);
CMTime CMTimeMaximum(CMTime a, CMTime b);

extern const CMTime kCMTimeZero;
extern const CMTime kCMTimeInvalid;
extern const CMTime kCMTimeIndefinite;

}  // namespace media
