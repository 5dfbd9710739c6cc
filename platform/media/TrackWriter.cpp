/*
 * Drives a track writer one step at a time and sends encoded packets to the muxer, rescaled from
 * the encoder's time base to the output stream's.
 */
#include "media/TrackWriter.h"

#include <string>

#include "media/AVError.h"

namespace media {

// Each call opens the next segment, writes from the open one, or, once every segment is done,
// extends and then finishes. finished_ keeps later calls from draining the encoder twice.
bool TrackWriter::step() {
  if (finished_) return false;
  if (!segments_.decoder()) {
    if (segments_.done()) {
      if (extend()) return true;
      finish();
      finished_ = true;
      return false;
    }
    segments_.openCurrent();
  }
  writeFrom(*segments_.decoder());
  return true;
}

void throwEncodeError(const char* what, int code) {
  throw makeAVError(AVErrorExportFailed, std::string("The export failed: ") + what + " (" +
                                             describeFFmpegError(code) + ").");
}

void writePacket(AVFormatContext& output, AVStream& stream, AVRational encoderTimeBase, AVPacket& packet) {
  av_packet_rescale_ts(&packet, encoderTimeBase, stream.time_base);
  packet.stream_index = stream.index;
  const int result = av_interleaved_write_frame(&output, &packet);
  if (result < 0) throwEncodeError("the output cannot be written", result);
}

}  // namespace media
