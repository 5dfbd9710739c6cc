/*
 * Builds a composition's track list and answers its tracks and duration. The list is guarded by
 * mutex_, while each track guards its own timeline, so duration reads the tracks after the list
 * lock is released.
 */
#include "media/AVMutableComposition.h"

#include <algorithm>

namespace media {

std::shared_ptr<AVMutableComposition> AVMutableComposition::composition() {
  return std::shared_ptr<AVMutableComposition>(new AVMutableComposition());
}

std::shared_ptr<AVMutableCompositionTrack> AVMutableComposition::addMutableTrackWithMediaType(
    const AVMediaType& mediaType, int32_t preferredTrackID) {
  if (mediaType != AVMediaTypeVideo && mediaType != AVMediaTypeAudio) return nullptr;
  if (preferredTrackID < 0) return nullptr;
  std::lock_guard lock(mutex_);
  auto taken = [this](int32_t id) {
    return std::any_of(tracks_.begin(), tracks_.end(), [id](const auto& track) { return track->trackID() == id; });
  };
  int32_t trackID = preferredTrackID;
  // With id 0 the search starts at 1 and takes the lowest free id: with tracks 1 and 3 present it
  // answers 2.
  if (trackID == kCMPersistentTrackID_Invalid) {
    trackID = 1;
    while (taken(trackID)) ++trackID;
  } else if (taken(trackID)) {
    // A requested id already in use fails rather than replacing that track.
    return nullptr;
  }
  auto track = std::make_shared<AVMutableCompositionTrack>(trackID, mediaType);
  tracks_.push_back(track);
  return track;
}

AVAssetTrackList AVMutableComposition::tracks() const {
  std::lock_guard lock(mutex_);
  return AVAssetTrackList(tracks_.begin(), tracks_.end());
}

CMTime AVMutableComposition::duration() const {
  // Starting at zero makes an empty composition last zero.
  CMTime duration = kCMTimeZero;
  for (const auto& track : tracks()) duration = CMTimeMaximum(duration, CMTimeRangeGetEnd(track->timeRange()));
  return duration;
}

}  // namespace media
