#include "media/VideoTrackWriter.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "media/AVError.h"

extern "C" {
#include <libavutil/display.h>
#include <libavutil/opt.h>
}

namespace media {

namespace {

constexpr AVPixelFormat kOutputFormat = AV_PIX_FMT_YUV420P;
// The largest picture of H.264's largest level (6.2), in macroblocks.
constexpr double kMaxMacroblocks = 139'264;
constexpr double kMaxSideMacroblocks = 1'055;

// The source's time base, a thousand times finer when its tick is longer
// than a millisecond (a track may count whole seconds): the span's edges,
// which need not fall on a source tick, then land within a millisecond, and
// every source tick is still a whole number of output ticks.
AVRational encoderTimeBase(AVRational source) {
  if (av_cmp_q(source, AVRational{1, 1000}) <= 0) return source;
  AVRational finer{};
  av_reduce(&finer.num, &finer.den, source.num, int64_t{source.den} * 1000, INT_MAX);
  return finer;
}

void writeDisplayMatrix(AVStream& stream, const CGAffineTransform& t) {
  if (CGAffineTransformIsIdentity(t)) return;
  auto* matrix = reinterpret_cast<int32_t*>(
      av_stream_new_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(int32_t)));
  if (!matrix) throw makeAVError(AVErrorUnknown, "Out of memory while writing the display matrix.");
  auto fixed = [](double value) { return static_cast<int32_t>(std::lround(value * 65536.0)); };
  const int32_t values[9] = {fixed(t.a), fixed(t.b), 0, fixed(t.c), fixed(t.d), 0, fixed(t.tx), fixed(t.ty), 1 << 30};
  std::copy(values, values + 9, matrix);
}

}  // namespace

VideoTrackWriter::VideoTrackWriter(AVFormatContext& output, std::vector<AVCompositionTrackSegment> segments,
                                   CMTime end, foundation::CGSize naturalSize,
                                   const CGAffineTransform& transform, const AVIOInterruptCB* interrupt)
    : TrackWriter(std::move(segments), interrupt),
      output_(output),
      end_(CMTimeMaximum(end, CMTimeRangeGetEnd(segments_.last().target))),
      packet_(av_packet_alloc()),
      beforeStart_(av_frame_alloc()),
      pending_(av_frame_alloc()),
      held_(av_frame_alloc()),
      fitted_(av_frame_alloc()) {
  if (!packet_ || !beforeStart_ || !pending_ || !held_ || !fitted_) {
    throw makeAVError(AVErrorUnknown, "Out of memory while exporting.");
  }
  openEncoder(*segments_.decoder(), naturalSize, transform);
}

void VideoTrackWriter::openEncoder(const SegmentDecoder& first, foundation::CGSize naturalSize,
                                   const CGAffineTransform& transform) {
  const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
  if (!codec) throw makeAVError(AVErrorEncoderNotFound, "The H.264 encoder (libx264) is missing.");
  encoder_.reset(avcodec_alloc_context3(codec));
  if (!encoder_) throw makeAVError(AVErrorUnknown, "Out of memory while exporting.");
  // Written so that a size that is not a number fails too.
  if (!(naturalSize.width >= 2 && naturalSize.height >= 2)) {
    throw makeAVError(AVErrorInvalidSourceMedia, "The video is too small to encode.");
  }
  const double columns = std::ceil(naturalSize.width / 16);
  const double rows = std::ceil(naturalSize.height / 16);
  if (columns > kMaxSideMacroblocks || rows > kMaxSideMacroblocks || columns * rows > kMaxMacroblocks) {
    throw makeAVError(AVErrorExportFailed, "The video is too large to encode as H.264.");
  }
  encoder_->width = static_cast<int>(naturalSize.width) & ~1;
  encoder_->height = static_cast<int>(naturalSize.height) & ~1;
  const AVCodecParameters& source = *first.stream().codecpar;
  encoder_->pix_fmt = kOutputFormat;
  encoder_->time_base = encoderTimeBase(first.stream().time_base);
  encoder_->framerate = first.stream().avg_frame_rate;
  encoder_->sample_aspect_ratio = source.sample_aspect_ratio;
  encoder_->color_primaries = source.color_primaries;
  encoder_->color_trc = source.color_trc;
  encoder_->colorspace = source.color_space;
  encoder_->thread_count = 0;
  if (output_.oformat->flags & AVFMT_GLOBALHEADER) encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "preset", "medium", 0);
  av_dict_set(&options, "crf", "18", 0);
  av_dict_set(&options, "profile", "high", 0);
  const int opened = avcodec_open2(encoder_.get(), codec, &options);
  av_dict_free(&options);
  if (opened < 0) throwEncodeError("the H.264 encoder cannot start", opened);

  stream_ = avformat_new_stream(&output_, nullptr);
  if (!stream_) throw makeAVError(AVErrorUnknown, "Out of memory while exporting.");
  const int copied = avcodec_parameters_from_context(stream_->codecpar, encoder_.get());
  if (copied < 0) throwEncodeError("the video stream cannot be described", copied);
  stream_->time_base = encoder_->time_base;
  stream_->avg_frame_rate = encoder_->framerate;
  writeDisplayMatrix(*stream_, transform);
}

double VideoTrackWriter::position() const {
  if (hasPending_) return pendingPts_ * av_q2d(encoder_->time_base);
  return segments_.nextStartSeconds();
}

void VideoTrackWriter::writeFrom(SegmentDecoder& decoder) {
  AVFrame* frame = decoder.nextFrame();
  const int64_t pts = frame ? frame->best_effort_timestamp : AV_NOPTS_VALUE;
  if (!frame || pts == AV_NOPTS_VALUE || pts >= decoder.spanEnd()) {
    endSegment();
    return;
  }
  if (pts < decoder.spanStart()) {
    av_frame_unref(beforeStart_.get());
    av_frame_ref(beforeStart_.get(), frame);
    return;
  }
  // The frame on screen at the segment's start shows until this one, unless
  // this one starts exactly there.
  const CMTime time = decoder.timeOfTick(pts);
  const AVCompositionTrackSegment& segment = segments_.current();
  if (!shownInSegment_ && beforeStart_->buf[0] && CMTimeCompare(time, segment.source.start) > 0) {
    show(beforeStart_.get(), timeInBase(segment.target.start, encoder_->time_base));
  }
  show(frame, timeInBase(CMTimeAdd(segment.target.start, CMTimeSubtract(time, segment.source.start)),
                         encoder_->time_base));
}

void VideoTrackWriter::endSegment() {
  // A span that lies inside one frame shows that frame.
  if (!shownInSegment_ && beforeStart_->buf[0]) {
    show(beforeStart_.get(), timeInBase(segments_.current().target.start, encoder_->time_base));
  }
  av_frame_unref(beforeStart_.get());
  shownInSegment_ = false;
  segments_.advance();
}

void VideoTrackWriter::show(AVFrame* frame, int64_t outputPts) {
  shownInSegment_ = true;
  // A source's tables can give a frame a time at or before one already
  // encoded (a repeated time, or decoded times that meet): it would repeat
  // or reverse the output's times, which then cannot be decoded in order.
  if (encodedAny_ && outputPts <= lastEncodedPts_) return;
  if (hasPending_) {
    // A frame that would last no time at all is dropped.
    if (outputPts <= pendingPts_) {
      av_frame_unref(pending_.get());
      hasPending_ = false;
    } else {
      encodePending(outputPts - pendingPts_);
    }
  }
  av_frame_unref(pending_.get());
  const int referenced = av_frame_ref(pending_.get(), frame);
  if (referenced < 0) throwEncodeError("a frame cannot be kept", referenced);
  pendingPts_ = outputPts;
  hasPending_ = true;
}

void VideoTrackWriter::encodePending(int64_t duration) {
  AVFrame* input = fitToEncoder(pending_.get());
  input->pts = pendingPts_;
  input->pict_type = AV_PICTURE_TYPE_NONE;
  durations_[pendingPts_] = duration;
  encodedAny_ = true;
  lastEncodedPts_ = pendingPts_;
  encodeAndWrite(*encoder_, input, output_, *stream_, *packet_, [this](AVPacket& packet) { restoreDuration(packet); });
  av_frame_unref(pending_.get());
  hasPending_ = false;
}

AVFrame* VideoTrackWriter::fitToEncoder(AVFrame* frame) {
  if (frame->format == kOutputFormat && frame->width == encoder_->width && frame->height == encoder_->height) {
    return frame;
  }
  // The picture within its own size, its odd last column or row dropped as
  // 4:2:0 needs; scaled when that is not the encoder's size.
  const int width = frame->width & ~1;
  const int height = frame->height & ~1;
  if (width < 2 || height < 2) {
    throw makeAVError(AVErrorDecodeFailed, "The source cannot be decoded: a picture is empty.");
  }
  scaler_.reset(sws_getCachedContext(scaler_.release(), width, height, static_cast<AVPixelFormat>(frame->format),
                                     encoder_->width, encoder_->height, kOutputFormat, SWS_BICUBIC, nullptr, nullptr,
                                     nullptr));
  if (!scaler_) throw makeAVError(AVErrorDecodeFailed, "The video's pixel format cannot be converted.");
  // The encoder may still hold the previous picture: always a fresh buffer.
  av_frame_unref(fitted_.get());
  fitted_->format = kOutputFormat;
  fitted_->width = encoder_->width;
  fitted_->height = encoder_->height;
  int result = av_frame_get_buffer(fitted_.get(), 0);
  if (result < 0) throwEncodeError("a frame cannot be converted", result);
  result = sws_scale(scaler_.get(), frame->data, frame->linesize, 0, height, fitted_->data, fitted_->linesize);
  if (result < 0) throwEncodeError("a frame cannot be converted", result);
  av_frame_copy_props(fitted_.get(), frame);
  return fitted_.get();
}

void VideoTrackWriter::restoreDuration(AVPacket& packet) {
  const auto found = durations_.find(packet.pts);
  if (found == durations_.end()) return;
  packet.duration = found->second;
  durations_.erase(found);
}

int64_t VideoTrackWriter::holdPeriod() const {
  // The source's frame rate, at most 60 a second (30 when it states none).
  AVRational rate = encoder_->framerate;
  if (rate.num <= 0 || rate.den <= 0) rate = AVRational{30, 1};
  if (av_cmp_q(rate, AVRational{60, 1}) > 0) rate = AVRational{60, 1};
  return std::max<int64_t>(1, av_rescale_q(1, av_inv_q(rate), encoder_->time_base));
}

bool VideoTrackWriter::extend() {
  // Where the track outlasts its media the last picture is held: shown
  // again a frame apart, one a step so the export can still be cancelled and
  // the muxer interleaves, because the muxer ends a track with the duration
  // of its last frame in decoding order, which need not be the one held.
  if (!hasPending_) return false;
  const int64_t end = timeInBase(end_, encoder_->time_base);
  const int64_t period = holdPeriod();
  if (end - pendingPts_ <= period) return false;
  av_frame_unref(held_.get());
  const int referenced = av_frame_ref(held_.get(), pending_.get());
  if (referenced < 0) throwEncodeError("a frame cannot be kept", referenced);
  show(held_.get(), pendingPts_ + period);
  return true;
}

void VideoTrackWriter::finish() {
  if (hasPending_) {
    const int64_t end = timeInBase(end_, encoder_->time_base);
    encodePending(end > pendingPts_ ? end - pendingPts_ : 1);
  }
  encodeAndWrite(*encoder_, nullptr, output_, *stream_, *packet_, [this](AVPacket& packet) { restoreDuration(packet); });
}

}  // namespace media
