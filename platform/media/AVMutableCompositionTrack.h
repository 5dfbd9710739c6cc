#pragma once

// A track of a composition: segments of other tracks placed on its timeline.
//
// Contract:
// - `insertTimeRange` places the span `timeRange` of `track` (a track of a
//   file or of another composition, of the same media type) at `startTime`.
//   Segments at or after `startTime` move later by the span's length; a
//   segment that straddles `startTime` is split. Inserting past the end
//   leaves a gap, and so does a part of the span where the source track has
//   no media, at the end too: the track lasts until the end of the last
//   span inserted, whether media fills it or not. It throws an `AVErrorInvalidSourceMedia` error when the types
//   differ, the span is invalid or empty, or `startTime` is not a numeric
//   time at or after zero.
// - The first insertion of a video track takes on its natural size and
//   frame rate. `setPreferredTransform` sets how the result is to be shown.
// Threads: any; changes and reads are serialised by the track.

#include <mutex>

#include "media/AVAssetTrack.h"

namespace media {

class AVMutableCompositionTrack : public AVAssetTrack {
 public:
  AVMutableCompositionTrack(int32_t trackID, AVMediaType mediaType) : AVAssetTrack(trackID, std::move(mediaType)) {}

  void insertTimeRange(CMTimeRange timeRange, const AVAssetTrack& track, CMTime startTime);
  void setPreferredTransform(const CGAffineTransform& transform);

  foundation::CGSize naturalSize() const override;
  CGAffineTransform preferredTransform() const override;
  // From zero to the end of the last span inserted (empty before the first).
  CMTimeRange timeRange() const override;
  double nominalFrameRate() const override;
  std::vector<AVCompositionTrackSegment> segments() const override;

 private:
  mutable std::mutex mutex_;
  std::vector<AVCompositionTrackSegment> segments_;
  foundation::CGSize naturalSize_;
  CGAffineTransform preferredTransform_;
  double nominalFrameRate_ = 0;
  CMTime end_ = kCMTimeZero;
};

}  // namespace media
