#pragma once

// Writes an audio track as AAC with FFmpeg's own encoder.
//
// Encoding (the highest-quality preset): 96 kb/s per channel and never less
// than 192 kb/s in all; the source's sample rate and channel layout are kept
// (a rate AAC cannot carry becomes the nearest one it can, a layout it
// cannot carry becomes the usual one for the channel count, else stereo).
//
// Timing: samples are cut exactly at each segment's source span and placed
// at the segment's place in the output, so a track that starts late starts
// late in the file (the muxer writes an empty edit for the delay); a gap
// between segments is filled with silence.

#include <vector>

#include "media/AVCompositionTrackSegment.h"
#include "media/SegmentCursor.h"
#include "media/TrackWriter.h"

namespace media {

class AudioTrackWriter : public TrackWriter {
 public:
  AudioTrackWriter(AVFormatContext& output, std::vector<AVCompositionTrackSegment> segments,
                   const AVIOInterruptCB* interrupt);

  double position() const override;
  bool step() override;

 private:
  void openEncoder(const SegmentDecoder& first);
  void openResampler();
  void endSegment();
  // Queues samples [from, to) of `frame`, which belong at output sample `at`.
  void queue(const AVFrame& frame, int from, int to, int64_t at);
  void queueSilence(int64_t count);
  void pushConverted(const uint8_t** input, int count);
  void encodeQueued(bool all);
  void finish();

  AVFormatContext& output_;
  SegmentCursor segments_;
  Resampler resampler_;
  CodecContext encoder_;
  AVStream* stream_ = nullptr;
  AudioFifo fifo_;
  Packet packet_;
  bool started_ = false;
  int64_t queuedEnd_ = 0;    // output sample after the last one queued
  int64_t encodedEnd_ = 0;   // output sample after the last one encoded
  bool finished_ = false;
};

}  // namespace media
