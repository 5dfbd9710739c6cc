#include "media/AVURLAsset.h"

#include <filesystem>
#include <limits>

#include "media/AVError.h"
#include "media/MovieBoxes.h"
#include "media/MovieInput.h"

namespace media {

namespace {

// A track of a file: fixed values read when the asset loaded.
class FileTrack : public AVAssetTrack {
 public:
  struct Values {
    foundation::CGSize naturalSize;
    CGAffineTransform preferredTransform;
    CMTimeRange timeRange;
    double nominalFrameRate = 0;
  };

  FileTrack(foundation::URL url, int32_t trackID, AVMediaType mediaType, Values values)
      : AVAssetTrack(trackID, std::move(mediaType)), url_(std::move(url)), values_(values) {}

  foundation::CGSize naturalSize() const override { return values_.naturalSize; }
  CGAffineTransform preferredTransform() const override { return values_.preferredTransform; }
  CMTimeRange timeRange() const override { return values_.timeRange; }
  double nominalFrameRate() const override { return values_.nominalFrameRate; }
  std::vector<AVCompositionTrackSegment> segments() const override {
    return {{url_, trackID(), values_.timeRange, values_.timeRange}};
  }

 private:
  foundation::URL url_;
  Values values_;
};

foundation::NSError parseError(const std::string& what) {
  return makeAVError(AVErrorFileFailedToParse, "The movie cannot be read: " + what + ".");
}

CMTimeScale checkedScale(uint32_t scale) {
  if (scale == 0 || scale > static_cast<uint32_t>(std::numeric_limits<CMTimeScale>::max())) {
    throw parseError("a time scale is out of range");
  }
  return static_cast<CMTimeScale>(scale);
}

// A count of units as a time; invalid past what a time value holds.
CMTime timeOf(uint64_t value, CMTimeScale scale) {
  if (value > static_cast<uint64_t>(std::numeric_limits<CMTimeValue>::max())) return kCMTimeInvalid;
  return CMTimeMake(static_cast<CMTimeValue>(value), scale);
}

// Where the track shows on the movie's timeline: leading empty edits put off
// its start; the other edits make its duration. Without an edit list the
// media shows as it is, until its last displayed sample ends (timing from
// the samples) or as long as its media header states. FFmpeg shows the
// samples of movie fragments later by their most negative composition
// offset, so that none shows before it is decoded: such a track ends that
// much later too. An edit of length zero shows all the samples after its
// media time. Times from the samples are the precise ones, and the only
// ones a fragmented movie has.
CMTimeRange presentationRange(const MovieTrackBoxes& track, const MovieBoxes& movie, bool precise) {
  const CMTimeScale movieScale = checkedScale(movie.movieTimescale);
  const CMTimeScale mediaScale = checkedScale(track.mediaTimescale);
  const bool fromSamples = precise || movie.fragmented;
  if (track.edits.empty()) {
    if (!fromSamples) return CMTimeRangeMake(kCMTimeZero, timeOf(track.mediaHeaderDuration, mediaScale));
    const CMTime end = timeOf(track.presentationEnd, mediaScale);
    if (!movie.fragmented) return CMTimeRangeMake(kCMTimeZero, end);
    return CMTimeRangeMake(kCMTimeZero, CMTimeSubtract(end, CMTimeMake(track.leastCompositionOffset, mediaScale)));
  }
  const uint64_t mediaDuration = fromSamples ? track.sampleTableDuration : track.mediaHeaderDuration;

  CMTime start = kCMTimeZero;
  CMTime duration = kCMTimeZero;
  bool mediaSeen = false;
  for (const EditListEntry& edit : track.edits) {
    CMTime shown = timeOf(edit.segmentDuration, movieScale);
    if (edit.mediaTime < 0 && !mediaSeen) {
      start = CMTimeAdd(start, shown);
      continue;
    }
    if (edit.mediaTime >= 0) {
      mediaSeen = true;
      const uint64_t mediaTime = static_cast<uint64_t>(edit.mediaTime);
      if (edit.segmentDuration == 0) {
        shown = timeOf(mediaDuration > mediaTime ? mediaDuration - mediaTime : 0, mediaScale);
      }
    }
    duration = CMTimeAdd(duration, shown);
  }
  return CMTimeRangeMake(start, duration);
}

CGAffineTransform transformOf(const std::array<int32_t, 9>& matrix) {
  constexpr double fixed = 65536.0;
  return {matrix[0] / fixed, matrix[1] / fixed, matrix[3] / fixed,
          matrix[4] / fixed, matrix[6] / fixed, matrix[7] / fixed};
}

const AVStream* streamForTrack(const AVFormatContext& input, uint32_t trackID) {
  for (unsigned i = 0; i < input.nb_streams; ++i) {
    if (static_cast<uint32_t>(input.streams[i]->id) == trackID) return input.streams[i];
  }
  return nullptr;
}

// A sample that the sample tables place past the end of the file means the
// file was cut short.
void requireSamplesInsideFile(const AVFormatContext& input, uintmax_t fileSize) {
  for (unsigned i = 0; i < input.nb_streams; ++i) {
    AVStream* stream = input.streams[i];
    const int count = avformat_index_get_entries_count(stream);
    for (int entry = 0; entry < count; ++entry) {
      const AVIndexEntry* sample = avformat_index_get_entry(stream, entry);
      if (sample->pos < 0 || static_cast<uintmax_t>(sample->pos) + sample->size > fileSize) {
        throw parseError("the file is truncated");
      }
    }
  }
}

bool readBoolOption(const foundation::Dictionary& options, const char* key) {
  const auto found = options.find(key);
  if (found == options.end()) return false;
  if (const bool* flag = std::get_if<bool>(&found->second)) return *flag;
  if (const double* number = std::get_if<double>(&found->second)) return *number != 0;
  return false;
}

uint32_t readRestrictions(const foundation::Dictionary& options) {
  const auto found = options.find(AVURLAssetReferenceRestrictionsKey);
  if (found == options.end()) return AVAssetReferenceRestrictionForbidLocalReferenceToRemote;
  const double* number = std::get_if<double>(&found->second);
  return number ? static_cast<uint32_t>(*number) : AVAssetReferenceRestrictionForbidNone;
}

}  // namespace

std::shared_ptr<AVURLAsset> AVURLAsset::URLAssetWithURL(const foundation::URL& url,
                                                        const foundation::Dictionary& options) {
  return std::shared_ptr<AVURLAsset>(new AVURLAsset(
      url, readRestrictions(options), readBoolOption(options, AVURLAssetPreferPreciseDurationAndTimingKey)));
}

AVURLAsset::AVURLAsset(foundation::URL url, uint32_t referenceRestrictions, bool preciseTiming)
    : url_(std::move(url)), referenceRestrictions_(referenceRestrictions), preciseTiming_(preciseTiming) {}

AVAssetTrackList AVURLAsset::tracks() const { return load().tracks; }

CMTime AVURLAsset::duration() const { return load().duration; }

const AVURLAsset::Loaded& AVURLAsset::load() const {
  std::lock_guard lock(mutex_);
  if (!loaded_ && !error_) {
    try {
      loaded_ = readFile();
    } catch (const foundation::NSError& failure) {
      error_ = failure;
    }
  }
  if (error_) throw *error_;
  return *loaded_;
}

AVURLAsset::Loaded AVURLAsset::readFile() const {
  const std::optional<std::string> path = url_.isFileURL() ? url_.path() : std::nullopt;
  if (!path) {
    throw foundation::NSError(NSURLErrorDomain, NSURLErrorUnsupportedURL,
                              "Only local files can be opened: " + url_.absoluteString());
  }
  const MovieBoxes movie = readMovieBoxes(*path);
  for (const MovieTrackBoxes& track : movie.tracks) {
    if (track.selfContained) continue;
    if (referenceRestrictions_ != AVAssetReferenceRestrictionForbidNone) {
      throw makeAVError(AVErrorReferenceForbiddenByReferencePolicy,
                        "The movie refers to media outside its file, which the asset may not follow.");
    }
    throw makeAVError(AVErrorOperationNotSupportedForAsset, "The movie keeps its media in another file.");
  }

  const FormatInput input = openMovieInput(*path);
  std::error_code sizeError;
  const uintmax_t fileSize = std::filesystem::file_size(*path, sizeError);
  if (sizeError) throw parseError("the file size cannot be read");
  requireSamplesInsideFile(*input, fileSize);

  const CMTimeScale movieScale = checkedScale(movie.movieTimescale);
  Loaded loaded{{}, kCMTimeZero};
  for (const MovieTrackBoxes& boxes : movie.tracks) {
    const AVStream* stream = streamForTrack(*input, boxes.trackID);
    const CMTimeRange range = presentationRange(boxes, movie, preciseTiming_);
    // Edits whose times add up past any time value leave no range to show.
    if (!CMTIME_IS_NUMERIC(CMTimeRangeGetEnd(range))) throw parseError("a track's edits run past any real length");
    loaded.duration = CMTimeMaximum(loaded.duration, CMTimeRangeGetEnd(range));
    const bool video = boxes.handlerType == AVMediaTypeVideo;
    if (!stream || (!video && boxes.handlerType != AVMediaTypeAudio)) continue;

    FileTrack::Values values;
    values.timeRange = range;
    if (video) {
      // The size the sample entry states, whatever the coded pictures hold:
      // FFmpeg leaves it unset for some codecs (MPEG-4 Part 2) until it decodes.
      values.naturalSize = {static_cast<double>(boxes.sampleEntryWidth), static_cast<double>(boxes.sampleEntryHeight)};
      values.preferredTransform = transformOf(boxes.matrix);
      values.nominalFrameRate = stream->avg_frame_rate.den ? av_q2d(stream->avg_frame_rate) : 0;
    }
    loaded.tracks.push_back(
        std::make_shared<FileTrack>(url_, static_cast<int32_t>(boxes.trackID), boxes.handlerType, values));
  }
  if (!preciseTiming_) loaded.duration = timeOf(movie.movieHeaderDuration, movieScale);
  return loaded;
}

}  // namespace media
