/*
 * Encodes one audio track to AAC and muxes it into `output`. The constructor opens the encoder and
 * the output stream from the first frame the decoder can show, then each `writeFrom` call takes
 * one decoded frame, cuts it to the current segment's source span, converts it and queues it in a
 * FIFO at its output sample position. The resampler is rebuilt whenever the input's layout, format
 * or rate changes. `queuedEnd_` and `encodedEnd_` count output samples in the encoder's time base
 * of one tick per sample. `encodeQueued` drains whole encoder frames from the FIFO, and `finish`
 * drains the short remainder and flushes the encoder.
 */
#include "media/AudioTrackWriter.h"

#include <algorithm>
#include <cstdlib>

#include "media/AVError.h"

namespace media {

namespace {

constexpr AVSampleFormat kOutputFormat = AV_SAMPLE_FMT_FLTP;

// With no rate list the asked rate stands. Otherwise the zero-ended list is scanned for the
// smallest distance, and only a strictly closer rate replaces the best so far, so the earlier
// entry wins a tie. For {96000, 48000, 44100} and 22050 the distances are 73950, 25950 and 22050,
// which gives 44100.
int nearestSupportedRate(const AVCodec& codec, int rate) {
  if (!codec.supported_samplerates) return rate;
  int best = codec.supported_samplerates[0];
  for (const int* candidate = codec.supported_samplerates; *candidate; ++candidate) {
    if (std::abs(*candidate - rate) < std::abs(best - rate)) best = *candidate;
  }
  return best;
}

// A codec with no layout list is taken to accept any layout. Otherwise the list ends at an entry
// with zero channels.
bool supportsLayout(const AVCodec& codec, const AVChannelLayout& layout) {
  if (!codec.ch_layouts) return true;
  for (const AVChannelLayout* candidate = codec.ch_layouts; candidate->nb_channels; ++candidate) {
    if (av_channel_layout_compare(candidate, &layout) == 0) return true;
  }
  return false;
}

// The source's layout when AAC carries it, else the usual one for its
// channel count, else stereo.
AVChannelLayout outputLayout(const AVCodec& codec, const AVChannelLayout& source) {
  AVChannelLayout layout{};
  if (source.order != AV_CHANNEL_ORDER_UNSPEC && supportsLayout(codec, source)) {
    av_channel_layout_copy(&layout, &source);
    return layout;
  }
  // Reached when the order is unspecified or the codec rejects the source layout: FFmpeg's default
  // layout for that channel count is tried next.
  av_channel_layout_default(&layout, source.nb_channels);
  if (supportsLayout(codec, layout)) return layout;
  // The layout is reset before it is replaced by the stereo constant.
  av_channel_layout_uninit(&layout);
  layout = AV_CHANNEL_LAYOUT_STEREO;
  return layout;
}

}  // namespace

AudioTrackWriter::AudioTrackWriter(AVFormatContext& output, std::vector<AVCompositionTrackSegment> segments,
                                   const AVIOInterruptCB* interrupt)
    : TrackWriter(std::move(segments), interrupt), output_(output), packet_(av_packet_alloc()) {
  if (!packet_) throw makeAVError(AVErrorUnknown, "Out of memory while exporting.");
  // The encoder's rate and layout come from the decoder that `segments_` offers at construction.
  openEncoder(*segments_.decoder());
}

// `resamplerLayout_` holds a copy of a frame's layout, which must be uninitialised by hand.
AudioTrackWriter::~AudioTrackWriter() { av_channel_layout_uninit(&resamplerLayout_); }

void AudioTrackWriter::openEncoder(SegmentDecoder& first) {
  const AVCodec* codec = avcodec_find_encoder_by_name("aac");
  if (!codec) throw makeAVError(AVErrorEncoderNotFound, "The AAC encoder is missing.");
  encoder_.reset(avcodec_alloc_context3(codec));
  if (!encoder_) throw makeAVError(AVErrorUnknown, "Out of memory while exporting.");
  // The first frame says what the source really holds; without one the
  // decoder's parameters are all there is.
  const AVFrame* frame = first.peekFrame();
  // A frame counts only if it has both a rate and channels; otherwise the decoder's own parameters
  // are used.
  const bool framed = frame && frame->sample_rate > 0 && frame->ch_layout.nb_channels > 0;
  encoder_->sample_rate = nearestSupportedRate(*codec, framed ? frame->sample_rate : first.decoder().sample_rate);
  encoder_->ch_layout = outputLayout(*codec, framed ? frame->ch_layout : first.decoder().ch_layout);
  encoder_->sample_fmt = kOutputFormat;
  // 96 kb/s per channel with a floor of 192 kb/s: mono and stereo get 192000, and six channels get
  // 576000.
  encoder_->bit_rate = std::max<int64_t>(192000, int64_t{96000} * encoder_->ch_layout.nb_channels);
  // With one tick per sample, pts values, `queuedEnd_`, `encodedEnd_` and `segmentEnd` are all
  // plain sample counts.
  encoder_->time_base = AVRational{1, encoder_->sample_rate};
  if (output_.oformat->flags & AVFMT_GLOBALHEADER) encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  const int opened = avcodec_open2(encoder_.get(), codec, nullptr);
  if (opened < 0) throwEncodeError("the AAC encoder cannot start", opened);

  stream_ = avformat_new_stream(&output_, nullptr);
  if (!stream_) throw makeAVError(AVErrorUnknown, "Out of memory while exporting.");
  // This copy comes after `avcodec_open2`, so the stream receives what opening the encoder filled
  // in, such as its frame size and extradata.
  const int copied = avcodec_parameters_from_context(stream_->codecpar, encoder_.get());
  if (copied < 0) throwEncodeError("the audio stream cannot be described", copied);
  stream_->time_base = encoder_->time_base;

  // The initial capacity is one encoder frame; writes grow the FIFO as needed.
  fifo_.reset(av_audio_fifo_alloc(kOutputFormat, encoder_->ch_layout.nb_channels, encoder_->frame_size));
  if (!fifo_) throw makeAVError(AVErrorUnknown, "Out of memory while exporting.");
}

void AudioTrackWriter::fitResampler(const AVFrame& frame) {
  if (resampler_ && frame.format == resamplerFormat_ && frame.sample_rate == resamplerRate_ &&
      av_channel_layout_compare(&frame.ch_layout, &resamplerLayout_) == 0) {
    return;
  }
  // A null flush moves the samples the old converter still holds into the FIFO before that
  // converter is dropped. It runs only once queueing has started, because only then does
  // `queuedEnd_` mark where those samples go.
  if (resampler_ && started_) pushConverted(nullptr, 0);
  resampler_.reset();
  av_channel_layout_uninit(&resamplerLayout_);
  if (frame.sample_rate <= 0 || frame.ch_layout.nb_channels <= 0) {
    throw makeAVError(AVErrorDecodeFailed, "The source cannot be decoded: an audio frame has no rate or channels.");
  }
  AVChannelLayout inputLayout{};
  // An unspecified order gets the default layout for its count, so swr can map the channels.
  // `resamplerLayout_` still stores the frame's own layout, so the check at the top matches the
  // next such frame.
  if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
    av_channel_layout_default(&inputLayout, frame.ch_layout.nb_channels);
  } else {
    av_channel_layout_copy(&inputLayout, &frame.ch_layout);
  }
  SwrContext* context = nullptr;
  int result = swr_alloc_set_opts2(&context, &encoder_->ch_layout, kOutputFormat, encoder_->sample_rate, &inputLayout,
                                   static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
  av_channel_layout_uninit(&inputLayout);
  resampler_.reset(context);
  // Each step runs only if the one before it succeeded; any failure drops the half-built converter
  // and throws.
  if (result >= 0) result = swr_init(resampler_.get());
  if (result >= 0) result = av_channel_layout_copy(&resamplerLayout_, &frame.ch_layout);
  if (result < 0) {
    resampler_.reset();
    throwEncodeError("the audio cannot be converted", result);
  }
  resamplerFormat_ = frame.format;
  resamplerRate_ = frame.sample_rate;
}

// Once started, this is the end of the queued audio in seconds: 96000 samples at 48000 Hz gives
// 2.0.
double AudioTrackWriter::position() const {
  if (started_) return static_cast<double>(queuedEnd_) / encoder_->sample_rate;
  return segments_.nextStartSeconds();
}

void AudioTrackWriter::writeFrom(SegmentDecoder& decoder) {
  const AVFrame* frame = decoder.nextFrame();
  // A missing frame or one with no timestamp ends the current segment.
  if (!frame || frame->best_effort_timestamp == AV_NOPTS_VALUE) {
    endSegment();
    return;
  }
  fitResampler(*frame);
  const int sourceRate = frame->sample_rate;
  const AVRational sampleBase{1, sourceRate};
  const int64_t first = av_rescale_q(frame->best_effort_timestamp, decoder.stream().time_base, sampleBase);
  // The span's edges to the sample, not to the stream's (maybe coarser) tick.
  const CMTimeRange& span = segments_.current().source;
  const int64_t spanStart = timeInBase(span.start, sampleBase);
  const int64_t spanEnd = timeInBase(CMTimeRangeGetEnd(span), sampleBase);
  // A frame that begins at or past the span's end closes the segment. A frame wholly before the
  // span is skipped below, because `to <= from`.
  if (first >= spanEnd) {
    endSegment();
    return;
  }
  // For a span of [48000, 96000) and a 1024-sample frame at 47000, from = 48000 and to = 48024, so
  // samples 1000 to 1024 of the frame are queued.
  const int64_t from = std::max(first, spanStart);
  const int64_t to = std::min(first + frame->nb_samples, spanEnd);
  if (to <= from) return;
  // This is the target start in output samples plus the offset into the span at the output rate. A
  // target at 2 s at 48000 Hz is 96000, a 4410-sample offset at 44100 Hz becomes 4800, and so `at`
  // = 100800.
  const int64_t at = timeInBase(segments_.current().target.start, encoder_->time_base) +
                     av_rescale(from - spanStart, encoder_->sample_rate, sourceRate);
  queue(*frame, static_cast<int>(from - first), static_cast<int>(to - first), at);
  encodeQueued(false);
}

int64_t AudioTrackWriter::segmentEnd() const {
  return timeInBase(CMTimeRangeGetEnd(segments_.current().target), encoder_->time_base);
}

void AudioTrackWriter::queue(const AVFrame& frame, int from, int to, int64_t at) {
  // The first queued samples set both counters, so encoding starts at the segment's place in the
  // output.
  if (!started_) {
    started_ = true;
    queuedEnd_ = encodedEnd_ = at;
  } else if (at > queuedEnd_) {
    // Silence fills a gap up to `at`, but never past the segment's end. When `at` is earlier than
    // `queuedEnd_`, the samples are simply appended at `queuedEnd_`.
    queueSilence(std::min(at, segmentEnd()) - queuedEnd_);
  }
  const auto format = static_cast<AVSampleFormat>(frame.format);
  // Planar formats give one pointer per channel, each advanced by the bytes of one sample. Packed
  // formats give one pointer advanced by bytes times channels: for packed s16 stereo the stride is
  // 4, so from = 1000 starts at byte 4000.
  const int planes = av_sample_fmt_is_planar(format) ? frame.ch_layout.nb_channels : 1;
  const int stride = av_get_bytes_per_sample(format) * (planes == 1 ? frame.ch_layout.nb_channels : 1);
  std::vector<const uint8_t*> input(static_cast<size_t>(planes));
  for (int plane = 0; plane < planes; ++plane) input[plane] = frame.extended_data[plane] + from * stride;
  pushConverted(input.data(), to - from);
}

// The zeros are written in chunks of at most 4096. Every plane points at one shared zero buffer,
// since 0.0f is silence in planar float. Encoding after each chunk keeps the FIFO from growing
// with long gaps.
void AudioTrackWriter::queueSilence(int64_t count) {
  constexpr int kChunk = 4096;
  std::vector<uint8_t*> planes(static_cast<size_t>(encoder_->ch_layout.nb_channels));
  std::vector<float> silence(kChunk, 0.0f);
  for (auto& plane : planes) plane = reinterpret_cast<uint8_t*>(silence.data());
  while (count > 0) {
    const int now = static_cast<int>(std::min<int64_t>(count, kChunk));
    if (av_audio_fifo_write(fifo_.get(), reinterpret_cast<void**>(planes.data()), now) < now) {
      throw makeAVError(AVErrorUnknown, "Out of memory while exporting.");
    }
    queuedEnd_ += now;
    count -= now;
    encodeQueued(false);
  }
}

void AudioTrackWriter::pushConverted(const uint8_t** input, int count) {
  // This gives an upper bound on the output for `count` inputs; with a null input it covers the
  // converter's buffered delay. Zero means there is nothing to take.
  const int capacity = swr_get_out_samples(resampler_.get(), count);
  if (capacity <= 0) return;
  uint8_t** output = nullptr;
  int result = av_samples_alloc_array_and_samples(&output, nullptr, encoder_->ch_layout.nb_channels, capacity,
                                                  kOutputFormat, 0);
  if (result < 0) throwEncodeError("the audio cannot be converted", result);
  const int converted = swr_convert(resampler_.get(), output, capacity, input, count);
  // Samples past the segment's end have no place in the output.
  const int kept = static_cast<int>(std::clamp<int64_t>(segmentEnd() - queuedEnd_, 0, std::max(converted, 0)));
  if (kept > 0 && av_audio_fifo_write(fifo_.get(), reinterpret_cast<void**>(output), kept) < kept) {
    result = AVERROR(ENOMEM);
  }
  // The buffers are freed before either error is thrown, so a failure releases them too.
  av_freep(&output[0]);
  av_freep(&output);
  if (converted < 0) throwEncodeError("the audio cannot be converted", converted);
  if (result < 0) throwEncodeError("the audio cannot be queued", result);
  // Only kept samples advance `queuedEnd_`; dropped ones do not move the position.
  queuedEnd_ += kept;
}

void AudioTrackWriter::encodeQueued(bool all) {
  const int frameSize = encoder_->frame_size;
  // Without `all`, only whole frames are encoded. With `all`, a last short frame takes whatever
  // remains.
  while (av_audio_fifo_size(fifo_.get()) >= frameSize || (all && av_audio_fifo_size(fifo_.get()) > 0)) {
    Frame frame(av_frame_alloc());
    if (!frame) throw makeAVError(AVErrorUnknown, "Out of memory while exporting.");
    frame->nb_samples = std::min(frameSize, av_audio_fifo_size(fifo_.get()));
    frame->format = kOutputFormat;
    frame->sample_rate = encoder_->sample_rate;
    int result = av_channel_layout_copy(&frame->ch_layout, &encoder_->ch_layout);
    if (result >= 0) result = av_frame_get_buffer(frame.get(), 0);
    if (result < 0) throwEncodeError("an audio frame cannot be made", result);
    av_audio_fifo_read(fifo_.get(), reinterpret_cast<void**>(frame->extended_data), frame->nb_samples);
    // Pts values come straight from `encodedEnd_`, which began at the first `at`. They are
    // contiguous because the FIFO holds no holes: gaps were filled with silence.
    frame->pts = encodedEnd_;
    encodedEnd_ += frame->nb_samples;
    encodeAndWrite(*encoder_, frame.get(), output_, *stream_, *packet_, [](AVPacket&) {});
  }
}

void AudioTrackWriter::endSegment() {
  // Draining happens before `advance`, so that `segmentEnd` still bounds those samples by the
  // segment they came from.
  if (started_ && resampler_) pushConverted(nullptr, 0);
  segments_.advance();
  // The converter is dropped so the next segment builds its own from its first frame.
  resampler_.reset();
  av_channel_layout_uninit(&resamplerLayout_);
}

void AudioTrackWriter::finish() {
  encodeQueued(true);
  // A null frame tells the encoder to flush the packets it still holds.
  encodeAndWrite(*encoder_, nullptr, output_, *stream_, *packet_, [](AVPacket&) {});
}

}  // namespace media
