/*
 * Builds and tests time ranges on top of the CMTime arithmetic. Every operation checks validity
 * first and answers an invalid range or time when that check fails.
 */
#include "media/CMTimeRange.h"

namespace media {

const CMTimeRange kCMTimeRangeZero{kCMTimeZero, kCMTimeZero};
const CMTimeRange kCMTimeRangeInvalid{kCMTimeInvalid, kCMTimeInvalid};

// An indefinite duration passes this check, because comparison ranks indefinite above every
// number; the end of such a range is then indefinite.
bool CMTIMERANGE_IS_VALID(CMTimeRange range) {
  return CMTIME_IS_NUMERIC(range.start) && CMTIME_IS_VALID(range.duration) &&
         CMTimeCompare(range.duration, kCMTimeZero) >= 0;
}

bool CMTIMERANGE_IS_EMPTY(CMTimeRange range) {
  return CMTIMERANGE_IS_VALID(range) && CMTimeCompare(range.duration, kCMTimeZero) == 0;
}

CMTimeRange CMTimeRangeMake(CMTime start, CMTime duration) {
  const CMTimeRange range{start, duration};
  return CMTIMERANGE_IS_VALID(range) ? range : kCMTimeRangeInvalid;
}

CMTimeRange CMTimeRangeFromTimeToTime(CMTime start, CMTime end) {
  if (!CMTIME_IS_NUMERIC(start) || !CMTIME_IS_VALID(end)) return kCMTimeRangeInvalid;
  // An end earlier than the start gives a negative duration, which `CMTimeRangeMake` turns into
  // the invalid range.
  return CMTimeRangeMake(start, CMTimeSubtract(end, start));
}

CMTime CMTimeRangeGetEnd(CMTimeRange range) {
  if (!CMTIMERANGE_IS_VALID(range)) return kCMTimeInvalid;
  return CMTimeAdd(range.start, range.duration);
}

CMTimeRange CMTimeRangeGetIntersection(CMTimeRange a, CMTimeRange b) {
  if (!CMTIMERANGE_IS_VALID(a) || !CMTIMERANGE_IS_VALID(b)) return kCMTimeRangeInvalid;
  const CMTime start = CMTimeMaximum(a.start, b.start);
  const CMTime end = CMTimeMinimum(CMTimeRangeGetEnd(a), CMTimeRangeGetEnd(b));
  // Ranges that touch or are apart give an empty range at the later start: [0,2) and [3,5) give
  // start 3 with duration 0.
  if (CMTimeCompare(end, start) <= 0) return CMTimeRangeMake(start, kCMTimeZero);
  return CMTimeRangeFromTimeToTime(start, end);
}

bool CMTimeRangeContainsTime(CMTimeRange range, CMTime time) {
  if (!CMTIMERANGE_IS_VALID(range) || !CMTIME_IS_NUMERIC(time)) return false;
  // The end is excluded, so [0,2) does not contain 2.
  return CMTimeCompare(time, range.start) >= 0 && CMTimeCompare(time, CMTimeRangeGetEnd(range)) < 0;
}

}  // namespace media
