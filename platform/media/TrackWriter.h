#pragma once

// One track of an export: decodes the track's segments from their sources,
// encodes them and hands the packets to the muxer.
//
// Contract: the constructor adds the track's output stream and opens its
// encoder, before the muxer writes its header. `step` decodes and encodes a
// little more and answers false once the track is complete and its encoder
// drained; `position` tells how far (in seconds of output time) the track
// has got, so the export can feed the one that lags and the muxer
// interleaves with little buffering. Failures are thrown as platform errors.
// One owner thread.

#include <vector>

#include "media/AVCompositionTrackSegment.h"
#include "media/FFmpegPointers.h"
#include "media/SegmentCursor.h"

namespace media {

class TrackWriter {
 public:
  virtual ~TrackWriter() = default;
  virtual double position() const = 0;
  bool step();

 protected:
  TrackWriter(std::vector<AVCompositionTrackSegment> segments, const AVIOInterruptCB* interrupt)
      : segments_(std::move(segments), interrupt) {}

  // Takes the open segment's next frame and writes what is due; the
  // segment ends when the writer advances the cursor.
  virtual void writeFrom(SegmentDecoder& decoder) = 0;
  // Once every segment has been written, writes a little more where the
  // track lasts longer than its media; false when there is nothing more.
  virtual bool extend() { return false; }
  // Encodes what is still held and drains the encoder, once every segment
  // has been written and extended.
  virtual void finish() = 0;

  SegmentCursor segments_;

 private:
  bool finished_ = false;
};

// Sends `frame` (null to drain at the end) to `encoder` and writes every
// packet that comes out to `stream` of `output`; `beforeWrite` may adjust
// each packet first (in the encoder's time base).
template <typename BeforeWrite>
void encodeAndWrite(AVCodecContext& encoder, AVFrame* frame, AVFormatContext& output, AVStream& stream,
                    AVPacket& packet, BeforeWrite beforeWrite);

void throwEncodeError(const char* what, int code);
void writePacket(AVFormatContext& output, AVStream& stream, AVRational encoderTimeBase, AVPacket& packet);

template <typename BeforeWrite>
void encodeAndWrite(AVCodecContext& encoder, AVFrame* frame, AVFormatContext& output, AVStream& stream,
                    AVPacket& packet, BeforeWrite beforeWrite) {
  int result = avcodec_send_frame(&encoder, frame);
  if (result < 0) throwEncodeError("a frame cannot be encoded", result);
  while ((result = avcodec_receive_packet(&encoder, &packet)) == 0) {
    beforeWrite(packet);
    writePacket(output, stream, encoder.time_base, packet);
  }
  if (result != AVERROR(EAGAIN) && result != AVERROR_EOF) throwEncodeError("the encoder failed", result);
}

}  // namespace media
