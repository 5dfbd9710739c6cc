/*
 * Opens one segment's source file, keeps only the segment's source track and starts a threaded
 * decoder on it, positioned at or before the span's start. The constructor does all the setup and
 * throws on every failure, so a built decoder always has its stream, codec context, packet and
 * frame. Frames come from a pull loop that reads packets only when the decoder asks for more
 * input. peekFrame decodes ahead into the one shared frame and sets peeked_, and the next
 * nextFrame hands back that same frame instead of decoding again.
 */
#include "media/SegmentDecoder.h"

#include "media/AVError.h"
#include "media/MovieInput.h"

namespace media {

namespace {

// Wraps an FFmpeg error code as AVErrorDecodeFailed, naming what failed along with the library's
// description of the code.
foundation::NSError decodeError(const std::string& what, int code) {
  return makeAVError(AVErrorDecodeFailed, "The source cannot be decoded: " + what + " (" +
                                              describeFFmpegError(code) + ").");
}

}  // namespace

// Rescales value/timescale into timeBase. For example, 1001/30000 s in 1/90000 gives exactly 3003.
// With pass-minmax, INT64_MIN and INT64_MAX come through unchanged instead of being scaled.
int64_t timeInBase(CMTime time, AVRational timeBase, AVRounding rounding) {
  return av_rescale_q_rnd(time.value, AVRational{1, time.timescale}, timeBase,
                          static_cast<AVRounding>(rounding | AV_ROUND_PASS_MINMAX));
}

SegmentDecoder::SegmentDecoder(const AVCompositionTrackSegment& segment, const AVIOInterruptCB* interrupt)
    : packet_(av_packet_alloc()), frame_(av_frame_alloc()) {
  if (!packet_ || !frame_) throw makeAVError(AVErrorUnknown, "Out of memory while decoding.");
  const std::optional<std::string> path = segment.sourceURL.path();
  if (!path) throw makeAVError(AVErrorInvalidSourceMedia, "The source is not a local file.");
  input_ = openMovieInput(*path, interrupt);

  // Tracks are matched by container ID, not stream index; if IDs repeat, the last match wins.
  // Discarded streams are skipped by the demuxer, so their packets are never read in full.
  for (unsigned i = 0; i < input_->nb_streams; ++i) {
    AVStream* candidate = input_->streams[i];
    if (candidate->id == segment.sourceTrackID) {
      stream_ = candidate;
    } else {
      candidate->discard = AVDISCARD_ALL;
    }
  }
  if (!stream_) throw makeAVError(AVErrorInvalidSourceMedia, "The source track is missing from its file.");

  const AVCodec* codec = avcodec_find_decoder(stream_->codecpar->codec_id);
  if (!codec) throw makeAVError(AVErrorDecoderNotFound, "No decoder for the source track's format.");
  decoder_.reset(avcodec_alloc_context3(codec));
  if (!decoder_) throw makeAVError(AVErrorUnknown, "Out of memory while decoding.");
  int result = avcodec_parameters_to_context(decoder_.get(), stream_->codecpar);
  if (result < 0) throw decodeError("its parameters are not usable", result);
  // Lets the decoder fill best_effort_timestamp in the stream's ticks, which the span edges are
  // compared against.
  decoder_->pkt_timebase = stream_->time_base;
  // Zero lets the library pick a thread count from the cores, and both frame and slice threading
  // are allowed.
  decoder_->thread_count = 0;
  decoder_->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
  if ((result = avcodec_open2(decoder_.get(), codec, nullptr)) < 0) throw decodeError("the decoder cannot start", result);

  // Both edges round up. In a 1/10 base, a start of 1.05 s gives tick 11, so a frame at tick 10
  // (1.0 s) counts as before the span.
  spanStart_ = timeInBase(segment.source.start, stream_->time_base, AV_ROUND_UP);
  spanEnd_ = timeInBase(CMTimeRangeGetEnd(segment.source), stream_->time_base, AV_ROUND_UP);
  // Far from the ends of the value range, so that no sum of a frame's time
  // and its length can overflow.
  constexpr int64_t kLimit = int64_t{1} << 62;
  // Also rejects a span whose end comes before its start.
  if (!(spanStart_ > -kLimit && spanEnd_ < kLimit && spanStart_ <= spanEnd_)) {
    throw makeAVError(AVErrorInvalidSourceMedia, "The span lies outside the times the source can hold.");
  }
  // From the frame on screen at the start, which may begin a tick before it.
  const int64_t seekTo = timeInBase(segment.source.start, stream_->time_base, AV_ROUND_DOWN);
  // BACKWARD lands on a key frame at or before seekTo. If that fails, the retry with ANY may land
  // on any frame, and only a second failure throws.
  result = av_seek_frame(input_.get(), stream_->index, seekTo, AVSEEK_FLAG_BACKWARD);
  if (result < 0) result = av_seek_frame(input_.get(), stream_->index, seekTo, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY);
  if (result < 0) throw decodeError("the start of the span cannot be found", result);
}

CMTime SegmentDecoder::timeOfTick(int64_t tick) const {
  CMTimeValue value = 0;
  // Multiplies by the base's numerator and keeps its denominator as the timescale: tick 11 in 1/10
  // gives 11/10 s. Overflow answers kCMTimeInvalid.
  if (__builtin_mul_overflow(tick, static_cast<int64_t>(stream_->time_base.num), &value)) return kCMTimeInvalid;
  return CMTimeMake(value, stream_->time_base.den);
}

AVFrame* SegmentDecoder::nextFrame() {
  // A peeked result, including null at the end, is handed out once; after that a call decodes
  // again.
  if (!peeked_) return decodeFrame();
  peeked_ = false;
  return peekedFrame_;
}

AVFrame* SegmentDecoder::peekFrame() {
  if (!peeked_) {
    peekedFrame_ = decodeFrame();
    peeked_ = true;
  }
  return peekedFrame_;
}

AVFrame* SegmentDecoder::decodeFrame() {
  // When the decoder wants input (EAGAIN), a packet is read and sent, and the loop repeats. At end
  // of file a null packet flushes the decoder until it answers EOF.
  while (true) {
    int result = avcodec_receive_frame(decoder_.get(), frame_.get());
    if (result == 0) return frame_.get();
    if (result == AVERROR_EOF) return nullptr;
    if (result != AVERROR(EAGAIN)) throw decodeError("a frame is damaged", result);
    // After the flush no more input can satisfy EAGAIN, so this throws instead of looping forever.
    if (inputDone_) throw decodeError("the decoder stalled", result);

    result = av_read_frame(input_.get(), packet_.get());
    if (result == AVERROR_EOF) {
      inputDone_ = true;
      avcodec_send_packet(decoder_.get(), nullptr);
      continue;
    }
    // This is what reading answers when the interrupt callback asks to stop.
    if (result == AVERROR_EXIT) throw makeAVError(AVErrorUnknown, "Reading the source was interrupted.");
    if (result < 0) throw decodeError("the source cannot be read", result);
    // A packet from another stream leaves result at the non-negative read result, so the check
    // below passes.
    if (packet_->stream_index == stream_->index) result = avcodec_send_packet(decoder_.get(), packet_.get());
    av_packet_unref(packet_.get());
    if (result < 0 && result != AVERROR(EAGAIN)) throw decodeError("a packet is damaged", result);
  }
}

}  // namespace media
