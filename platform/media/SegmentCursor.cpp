/*
 * Segments are decoded one at a time: each decoder is made from the current segment and dropped on
 * advance.
 */
#include "media/SegmentCursor.h"

#include <cmath>

namespace media {

SegmentCursor::SegmentCursor(std::vector<AVCompositionTrackSegment> segments, const AVIOInterruptCB* interrupt)
    : segments_(std::move(segments)), interrupt_(interrupt) {
  openCurrent();
}

SegmentDecoder& SegmentCursor::openCurrent() {
  decoder_ = std::make_unique<SegmentDecoder>(segments_[index_], interrupt_);
  return *decoder_;
}

void SegmentCursor::advance() {
  // The decoder goes before the index moves, so `decoder()` is null until `openCurrent`.
  decoder_.reset();
  ++index_;
}

double SegmentCursor::nextStartSeconds() const {
  // Once done the index equals the size, so infinity is answered without indexing.
  return done() ? HUGE_VAL : CMTimeGetSeconds(segments_[index_].target.start);
}

}  // namespace media
