#pragma once

// Writes a video track as H.264 through libx264.
//
// Encoding (the highest-quality preset): libx264 preset "medium", constant
// rate factor 18 (visually lossless for most material), High profile, 8-bit
// 4:2:0, the machine's cores. The output keeps the source's frame timing
// (its time base and frame rate) and the track's natural size; 4:2:0 needs
// even sides, so an odd width or height loses its last column or row. A
// natural size beyond what H.264's largest level holds (139,264 macroblocks,
// a side of 1,055) is refused with `AVErrorExportFailed`. The track's
// preferred transform is written as the output track's display matrix.
//
// Pictures: each decoded picture is read within its own size, never the
// size the container claims, and scaled to the natural size where the two
// differ (a sample entry may state another size than the coded pictures).
//
// Trimming: a frame is shown from its time until the next frame's; the first
// frame of each segment starts exactly at the segment's start (the frame on
// screen then, even when it began before), and the last ends exactly at
// `end`, the end of the track (the last picture is held where the track
// lasts longer than its media), to the millisecond whatever the source's
// time base. Output times strictly increase: of frames that share a time the
// last decoded shows, and a frame at or before one already encoded is
// dropped.

#include <map>
#include <vector>

#include "foundation/Geometry.h"
#include "media/CGAffineTransform.h"
#include "media/TrackWriter.h"

namespace media {

class VideoTrackWriter : public TrackWriter {
 public:
  VideoTrackWriter(AVFormatContext& output, std::vector<AVCompositionTrackSegment> segments,
                   CMTime end, foundation::CGSize naturalSize, const CGAffineTransform& transform,
                   const AVIOInterruptCB* interrupt);

  double position() const override;

 private:
  void openEncoder(const SegmentDecoder& first, foundation::CGSize naturalSize, const CGAffineTransform& transform);
  void writeFrom(SegmentDecoder& decoder) override;
  void endSegment();
  // Shows `frame` from `outputPts` (in the encoder's time base); the frame
  // before it is encoded now that its duration is known.
  void show(AVFrame* frame, int64_t outputPts);
  void encodePending(int64_t duration);
  AVFrame* fitToEncoder(AVFrame* frame);
  // x264 does not carry frame durations to its packets; they are put back here.
  void restoreDuration(AVPacket& packet);
  // How far apart a held picture is shown again, in the encoder's time base.
  int64_t holdPeriod() const;
  bool extend() override;
  void finish() override;

  AVFormatContext& output_;
  CMTime end_;
  CodecContext encoder_;
  AVStream* stream_ = nullptr;
  Packet packet_;
  Frame beforeStart_;   // the latest frame before the segment's start
  bool shownInSegment_ = false;
  Frame pending_;       // shown, waiting for its duration
  bool hasPending_ = false;
  int64_t pendingPts_ = 0;
  Frame held_;          // the last picture, shown again where the track outlasts it
  bool encodedAny_ = false;
  int64_t lastEncodedPts_ = 0;  // of the latest frame encoded; later frames must pass it
  Scaler scaler_;
  Frame fitted_;
  std::map<int64_t, int64_t> durations_;  // output pts -> duration, for the packets
};

}  // namespace media
