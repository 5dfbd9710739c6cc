#pragma once

// A track of an asset: its id, media type, natural size, preferred transform
// and time range, and the segments of media that make it up.
//
// Contract:
// - The synchronous getters answer what is known now; a track is handed out
//   only once its asset has loaded, so they never block.
// - Each `load...` method calls its handler exactly once, on a thread of the
//   media framework's loading queue (never inline), with the value or with
//   an error. A track of a file never fails a load once it exists.
// Threads: any; the getters are safe against concurrent changes of a
// composition track.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/Geometry.h"
#include "foundation/NSError.h"
#include "media/AVCompositionTrackSegment.h"
#include "media/AVMediaType.h"
#include "media/CGAffineTransform.h"
#include "media/CMTimeRange.h"

namespace media {

template <typename T>
using LoadHandler = std::function<void(T value, std::optional<foundation::NSError> error)>;

class AVAssetTrack : public std::enable_shared_from_this<AVAssetTrack> {
 public:
  AVAssetTrack(int32_t trackID, AVMediaType mediaType) : trackID_(trackID), mediaType_(std::move(mediaType)) {}
  virtual ~AVAssetTrack() = default;
  AVAssetTrack(const AVAssetTrack&) = delete;
  AVAssetTrack& operator=(const AVAssetTrack&) = delete;

  int32_t trackID() const { return trackID_; }
  const AVMediaType& mediaType() const { return mediaType_; }

  // Width and height of the frames before the transform; zero for audio.
  virtual foundation::CGSize naturalSize() const = 0;
  virtual CGAffineTransform preferredTransform() const = 0;
  virtual CMTimeRange timeRange() const = 0;
  // Frames per second the track was made at (0 when unknown or for audio).
  virtual double nominalFrameRate() const = 0;
  virtual std::vector<AVCompositionTrackSegment> segments() const = 0;

  void loadNaturalSize(LoadHandler<foundation::CGSize> handler);
  void loadPreferredTransform(LoadHandler<CGAffineTransform> handler);
  void loadTimeRange(LoadHandler<CMTimeRange> handler);

 private:
  int32_t trackID_;
  AVMediaType mediaType_;
};

}  // namespace media
