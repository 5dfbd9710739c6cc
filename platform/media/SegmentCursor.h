#pragma once

// The segments of one export track, walked in order, with the decoder of the
// segment being written.
//
// Contract: made with at least one segment, whose decoder is open from the
// start (the track writers size their encoders from it). `decoder` is the
// open decoder, null between segments; `openCurrent` opens the current
// segment's decoder once `advance` closed the previous one; `done` tells that
// every segment has been written. `nextStartSeconds` is where, in output
// time, the segment about to be written starts (infinity once done).
// One owner thread, as the writer that holds it.

#include <memory>
#include <vector>

#include "media/AVCompositionTrackSegment.h"
#include "media/SegmentDecoder.h"

namespace media {

class SegmentCursor {
 public:
  SegmentCursor(std::vector<AVCompositionTrackSegment> segments, const AVIOInterruptCB* interrupt);

  SegmentDecoder* decoder() const { return decoder_.get(); }
  const AVCompositionTrackSegment& current() const { return segments_[index_]; }
  const AVCompositionTrackSegment& last() const { return segments_.back(); }
  bool done() const { return index_ == segments_.size(); }

  SegmentDecoder& openCurrent();
  void advance();
  double nextStartSeconds() const;

 private:
  std::vector<AVCompositionTrackSegment> segments_;
  const AVIOInterruptCB* interrupt_;
  size_t index_ = 0;
  std::unique_ptr<SegmentDecoder> decoder_;
};

}  // namespace media
