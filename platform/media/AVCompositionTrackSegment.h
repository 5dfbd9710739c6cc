#pragma once

// One piece of a track's timeline: a span of a source file's track shown at a
// span of the track's own time. A track of a file is one segment that maps
// its own time range onto itself; a composition track is the segments
// inserted into it, in time order.
//
// Contract: plain values; safe to copy between threads.

#include <cstdint>

#include "foundation/URL.h"
#include "media/CMTimeRange.h"

namespace media {

struct AVCompositionTrackSegment {
  foundation::URL sourceURL;   // the file that holds the media
  int32_t sourceTrackID = 0;   // the track inside that file
  CMTimeRange source;          // in the source track's presentation time
  CMTimeRange target;          // in the time of the track that holds the segment
};

}  // namespace media
