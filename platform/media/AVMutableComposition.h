#pragma once

// An asset assembled from spans of other assets' tracks.
//
// Contract: created empty (`composition()`). `addMutableTrackWithMediaType`
// adds a video or audio track with the given id, or with the lowest free id
// when the id is `kCMPersistentTrackID_Invalid`; it answers null for another
// media type or an id already in use. Its duration is the latest end of its
// tracks. Loads never fail. Threads: any.

#include <memory>
#include <mutex>

#include "media/AVAsset.h"
#include "media/AVMutableCompositionTrack.h"

namespace media {

class AVMutableComposition : public AVAsset {
 public:
  static std::shared_ptr<AVMutableComposition> composition();

  std::shared_ptr<AVMutableCompositionTrack> addMutableTrackWithMediaType(const AVMediaType& mediaType,
                                                                          int32_t preferredTrackID);

  AVAssetTrackList tracks() const override;
  CMTime duration() const override;

 private:
  AVMutableComposition() = default;

  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<AVMutableCompositionTrack>> tracks_;
};

}  // namespace media
