#pragma once

// An asset: timed media made of tracks, with a duration. `AVURLAsset` reads a
// file; `AVMutableComposition` is assembled from other assets' tracks.
//
// Contract: the `load...` methods call their handler exactly once, on a
// thread of the media framework's loading queue (never inline), with the
// value or with the error that loading the asset met; a missing value is an
// empty track list. Tracks come in the asset's order. Threads: any.

#include <memory>
#include <vector>

#include "media/AVAssetTrack.h"
#include "media/CMTime.h"

namespace media {

using AVAssetTrackList = std::vector<std::shared_ptr<AVAssetTrack>>;

class AVAsset : public std::enable_shared_from_this<AVAsset> {
 public:
  AVAsset() = default;
  virtual ~AVAsset() = default;
  AVAsset(const AVAsset&) = delete;
  AVAsset& operator=(const AVAsset&) = delete;

  void loadTracksWithMediaType(const AVMediaType& mediaType, LoadHandler<AVAssetTrackList> handler);
  void loadDuration(LoadHandler<CMTime> handler);

  // Blocking forms of the loads for the framework's own workers (the export
  // session): they throw the loading error.
  virtual AVAssetTrackList tracks() const = 0;
  virtual CMTime duration() const = 0;
};

}  // namespace media
