#include "media/AVAssetTrack.h"

#include "media/LoadingQueue.h"

namespace media {

namespace {

// Hands `value` to the handler on the loading queue, keeping the track alive
// until then.
template <typename T>
void deliver(std::shared_ptr<const AVAssetTrack> track, T value, LoadHandler<T> handler) {
  dispatchLoad([track = std::move(track), value, handler = std::move(handler)] { handler(value, std::nullopt); });
}

}  // namespace

void AVAssetTrack::loadNaturalSize(LoadHandler<foundation::CGSize> handler) {
  deliver(shared_from_this(), naturalSize(), std::move(handler));
}

void AVAssetTrack::loadPreferredTransform(LoadHandler<CGAffineTransform> handler) {
  deliver(shared_from_this(), preferredTransform(), std::move(handler));
}

void AVAssetTrack::loadTimeRange(LoadHandler<CMTimeRange> handler) {
  deliver(shared_from_this(), timeRange(), std::move(handler));
}

}  // namespace media
