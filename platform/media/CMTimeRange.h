#pragma once

// A span of media time: a start and a duration, as CoreMedia's CMTimeRange.
//
// Contract: plain values. A range is valid when both times are valid, the
// duration is not negative and the start is numeric. Operations on an invalid
// range answer `kCMTimeRangeInvalid`. Safe on any thread.

#include "media/CMTime.h"

namespace media {

struct CMTimeRange {
  CMTime start = kCMTimeInvalid;
  CMTime duration = kCMTimeInvalid;
};

CMTimeRange CMTimeRangeMake(CMTime start, CMTime duration);
// The range from `start` up to `end`; invalid when `end` is earlier.
CMTimeRange CMTimeRangeFromTimeToTime(CMTime start, CMTime end);
CMTime CMTimeRangeGetEnd(CMTimeRange range);
// The overlap of two ranges; an empty range at the later start when they
// do not overlap.
CMTimeRange CMTimeRangeGetIntersection(CMTimeRange a, CMTimeRange b);
bool CMTIMERANGE_IS_VALID(CMTimeRange range);
bool CMTIMERANGE_IS_EMPTY(CMTimeRange range);
// True when `time` lies in [start, end).
bool CMTimeRangeContainsTime(CMTimeRange range, CMTime time);

extern const CMTimeRange kCMTimeRangeZero;
extern const CMTimeRange kCMTimeRangeInvalid;

}  // namespace media
