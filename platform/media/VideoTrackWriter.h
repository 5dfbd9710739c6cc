#pragma once

// Writes a video track as H.264 through libx264.
//
// Encoding (the highest-quality preset): libx264 preset "medium", constant
// rate factor 18 (visually lossless for most material), High profile, 8-bit
// 4:2:0, the machine's cores. The output keeps the source's frame timing
// (its time base and frame rate) and dimensions; 4:2:0 needs even sides, so
// an odd width or height loses its last column or row. The track's preferred
// transform is written as the output track's display matrix.
//
// Trimming: a frame is shown from its time until the next frame's; the first
// frame of each segment starts exactly at the segment's start (the frame on
// screen then, even when it began before), and the last ends exactly at the
// end of the track's last segment.

#include <map>
#include <vector>

#include "media/AVCompositionTrackSegment.h"
#include "media/CGAffineTransform.h"
#include "media/SegmentCursor.h"
#include "media/TrackWriter.h"

namespace media {

class VideoTrackWriter : public TrackWriter {
 public:
  VideoTrackWriter(AVFormatContext& output, std::vector<AVCompositionTrackSegment> segments,
                   const CGAffineTransform& transform, const AVIOInterruptCB* interrupt);

  double position() const override;
  bool step() override;

 private:
  void openEncoder(const SegmentDecoder& first, const CGAffineTransform& transform);
  void endSegment();
  // Shows `frame` (source time `sourcePts`) from its place in the output;
  // the frame before it is encoded now that its duration is known.
  void show(AVFrame* frame, int64_t sourcePts);
  void encodePending(int64_t duration);
  AVFrame* fitToEncoder(AVFrame* frame);
  // x264 does not carry frame durations to its packets; they are put back here.
  void restoreDuration(AVPacket& packet);
  void finish();

  AVFormatContext& output_;
  SegmentCursor segments_;
  CodecContext encoder_;
  AVStream* stream_ = nullptr;
  Packet packet_;
  Frame beforeStart_;   // the latest frame before the segment's start
  bool shownInSegment_ = false;
  Frame pending_;       // shown, waiting for its duration
  bool hasPending_ = false;
  int64_t pendingPts_ = 0;
  Scaler scaler_;
  Frame fitted_;
  std::map<int64_t, int64_t> durations_;  // output pts -> duration, for the packets
  bool finished_ = false;
};

}  // namespace media
