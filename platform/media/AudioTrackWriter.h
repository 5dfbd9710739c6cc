#pragma once

// Writes an audio track as AAC with FFmpeg's own encoder.
//
// Encoding (the highest-quality preset): 96 kb/s per channel and never less
// than 192 kb/s in all; the sample rate and channel layout of the source's
// first decoded frame are kept (a rate AAC cannot carry becomes the nearest
// one it can, a layout it cannot carry becomes the usual one for the channel
// count, else stereo). The container's claim is only a guess (MP3 in MP4
// claims two channels and decodes one), so the converter to the encoder's
// format is made from the frames as they come, and made anew whenever a
// frame's layout, sample format or rate differs from the one before.
//
// Timing: samples are cut exactly at each segment's source span and placed
// at the segment's place in the output, so a track that starts late starts
// late in the file (the muxer writes an empty edit for the delay); a gap
// between segments is filled with silence. A segment never gets more
// samples than its place in the output lasts, even when the source's
// timestamps disagree with its sample rate.

#include <vector>

#include "media/TrackWriter.h"

namespace media {

class AudioTrackWriter : public TrackWriter {
 public:
  AudioTrackWriter(AVFormatContext& output, std::vector<AVCompositionTrackSegment> segments,
                   const AVIOInterruptCB* interrupt);
  ~AudioTrackWriter() override;

  double position() const override;

 private:
  void openEncoder(SegmentDecoder& first);
  void writeFrom(SegmentDecoder& decoder) override;
  // Makes the converter take `frame`'s layout, sample format and rate,
  // first flushing what the one for the frames before still holds.
  void fitResampler(const AVFrame& frame);
  void endSegment();
  // The output sample at which the current segment ends.
  int64_t segmentEnd() const;
  // Queues samples [from, to) of `frame`, which belong at output sample `at`.
  void queue(const AVFrame& frame, int from, int to, int64_t at);
  void queueSilence(int64_t count);
  void pushConverted(const uint8_t** input, int count);
  void encodeQueued(bool all);
  void finish() override;

  AVFormatContext& output_;
  Resampler resampler_;
  AVChannelLayout resamplerLayout_{};  // what the converter takes
  int resamplerFormat_ = AV_SAMPLE_FMT_NONE;
  int resamplerRate_ = 0;
  CodecContext encoder_;
  AVStream* stream_ = nullptr;
  AudioFifo fifo_;
  Packet packet_;
  bool started_ = false;
  int64_t queuedEnd_ = 0;    // output sample after the last one queued
  int64_t encodedEnd_ = 0;   // output sample after the last one encoded
};

}  // namespace media
