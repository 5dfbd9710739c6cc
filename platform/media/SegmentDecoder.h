#pragma once

// Decodes the frames of one composition segment from its source file: it
// opens the source track under the framework's reading rules, seeks to the
// key frame at or before the segment's source start and decodes from there,
// reading nothing of the file's other tracks.
//
// Contract: `nextFrame` answers decoded frames in presentation order with
// `best_effort_timestamp` in the source stream's time base, starting at the
// key frame before the span; the caller stops asking once a frame reaches the
// span's end, so decoding stops there too. It answers null when the source
// has no more frames. `peekFrame` decodes the frame that the next
// `nextFrame` answers, so a writer can size its encoder from a real frame. Errors of reading or decoding are thrown as
// `AVErrorDecodeFailed` (an interrupted read as what `interrupt` reports).
// Decoding uses the machine's cores. Not thread-safe: one owner thread.

#include <cstdint>

#include "media/AVCompositionTrackSegment.h"
#include "media/FFmpegPointers.h"

namespace media {

class SegmentDecoder {
 public:
  SegmentDecoder(const AVCompositionTrackSegment& segment, const AVIOInterruptCB* interrupt);

  const AVStream& stream() const { return *stream_; }
  const AVCodecContext& decoder() const { return *decoder_; }
  // The segment's source span as the stream's ticks: the first tick at or
  // after its start and the first at or after its end, so that a frame at
  // tick t starts before the span exactly when t < spanStart, and at or
  // after its end exactly when t >= spanEnd, however coarse the time base.
  int64_t spanStart() const { return spanStart_; }
  int64_t spanEnd() const { return spanEnd_; }
  // The source time of a tick of the stream (invalid past what a time holds).
  CMTime timeOfTick(int64_t tick) const;

  // The next frame, owned by the decoder until the next call; null at the end.
  AVFrame* nextFrame();
  // The frame the next `nextFrame` answers, decoded now; owned likewise.
  AVFrame* peekFrame();

 private:
  AVFrame* decodeFrame();

  FormatInput input_;
  AVStream* stream_ = nullptr;
  CodecContext decoder_;
  Packet packet_;
  Frame frame_;
  int64_t spanStart_ = 0;
  int64_t spanEnd_ = 0;
  bool inputDone_ = false;
  bool peeked_ = false;
  AVFrame* peekedFrame_ = nullptr;
};

// `time` in units of `timeBase`, rounded as `rounding` says (to the nearest unit).
int64_t timeInBase(CMTime time, AVRational timeBase, AVRounding rounding = AV_ROUND_NEAR_INF);

}  // namespace media
