/*
 * Splices spans of other tracks into a composition track's segment list, and answers the track's
 * values under its mutex. insertTimeRange clips the source's segments to the span and shifts them
 * to the insertion time. It then rebuilds the list from the old segments before that time, the new
 * ones, and the old ones after it, moved later by the span's length.
 */
#include "media/AVMutableCompositionTrack.h"

#include "media/AVError.h"

namespace media {

namespace {

foundation::NSError insertionError(const std::string& what) {
  return makeAVError(AVErrorInvalidSourceMedia, "The time range cannot be inserted: " + what + ".");
}

// The part of `segment` that shows inside `window` of its target timeline,
// with its source span cut to match; empty when they do not overlap.
std::optional<AVCompositionTrackSegment> clip(const AVCompositionTrackSegment& segment, CMTimeRange window) {
  // Example: a segment with target [10,20) and source [100,110), clipped to window [15,30), gives
  // target [15,20) and source [105,110), since the offset of 5 moves the source start too.
  const CMTimeRange target = CMTimeRangeGetIntersection(segment.target, window);
  if (!CMTIMERANGE_IS_VALID(target) || CMTIMERANGE_IS_EMPTY(target)) return std::nullopt;
  const CMTime offset = CMTimeSubtract(target.start, segment.target.start);
  AVCompositionTrackSegment clipped = segment;
  clipped.target = target;
  clipped.source = CMTimeRangeMake(CMTimeAdd(segment.source.start, offset), target.duration);
  return clipped;
}

}  // namespace

void AVMutableCompositionTrack::insertTimeRange(CMTimeRange timeRange, const AVAssetTrack& track,
                                                CMTime startTime) {
  // Every check comes before any change, so a thrown error leaves the track as it was.
  if (track.mediaType() != mediaType()) throw insertionError("the media types differ");
  if (!CMTIMERANGE_IS_VALID(timeRange) || CMTIMERANGE_IS_EMPTY(timeRange)) {
    throw insertionError("the range is empty or invalid");
  }
  if (!CMTIME_IS_NUMERIC(startTime) || CMTimeCompare(startTime, kCMTimeZero) < 0) {
    throw insertionError("the insertion time is not a time at or after zero");
  }
  // The pieces of the source track inside the span, moved to start at
  // startTime; where the source has no media the span stays empty.
  std::vector<AVCompositionTrackSegment> inserted;
  for (const AVCompositionTrackSegment& piece : track.segments()) {
    std::optional<AVCompositionTrackSegment> part = clip(piece, timeRange);
    if (!part) continue;
    // Keeps the piece's offset within the span: a piece starting 2 s into a span inserted at 7 s
    // lands at 9 s.
    part->target.start = CMTimeAdd(startTime, CMTimeSubtract(part->target.start, timeRange.start));
    inserted.push_back(*part);
  }

  std::lock_guard lock(mutex_);
  std::vector<AVCompositionTrackSegment> result;
  // A segment straddling startTime is clipped by both windows, so it splits into a head and a
  // tail.
  const CMTimeRange before = CMTimeRangeFromTimeToTime(kCMTimeZero, startTime);
  const CMTimeRange after = CMTimeRangeMake(startTime, kCMTimeIndefinite);
  for (const AVCompositionTrackSegment& segment : segments_) {
    if (auto head = clip(segment, before)) result.push_back(*head);
  }
  result.insert(result.end(), inserted.begin(), inserted.end());
  for (const AVCompositionTrackSegment& segment : segments_) {
    if (auto tail = clip(segment, after)) {
      tail->target.start = CMTimeAdd(tail->target.start, timeRange.duration);
      result.push_back(*tail);
    }
  }
  // Only an empty track takes the source's size and frame rate, so later insertions keep the first
  // source's values.
  if (segments_.empty() && mediaType() == AVMediaTypeVideo) {
    naturalSize_ = track.naturalSize();
    nominalFrameRate_ = track.nominalFrameRate();
  }
  segments_ = std::move(result);
  // The end grows by the span even where no media filled it: inserting 3 s at 10 s into a track
  // ending at 5 s makes it end at 13 s.
  end_ = CMTimeAdd(CMTimeMaximum(end_, startTime), timeRange.duration);
}

void AVMutableCompositionTrack::setPreferredTransform(const CGAffineTransform& transform) {
  std::lock_guard lock(mutex_);
  preferredTransform_ = transform;
}

foundation::CGSize AVMutableCompositionTrack::naturalSize() const {
  std::lock_guard lock(mutex_);
  return naturalSize_;
}

CGAffineTransform AVMutableCompositionTrack::preferredTransform() const {
  std::lock_guard lock(mutex_);
  return preferredTransform_;
}

CMTimeRange AVMutableCompositionTrack::timeRange() const {
  std::lock_guard lock(mutex_);
  return CMTimeRangeFromTimeToTime(kCMTimeZero, end_);
}

double AVMutableCompositionTrack::nominalFrameRate() const {
  std::lock_guard lock(mutex_);
  return nominalFrameRate_;
}

std::vector<AVCompositionTrackSegment> AVMutableCompositionTrack::segments() const {
  std::lock_guard lock(mutex_);
  return segments_;
}

}  // namespace media
