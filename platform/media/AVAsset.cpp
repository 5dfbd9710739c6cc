#include "media/AVAsset.h"

#include "media/LoadingQueue.h"

namespace media {

namespace {

// Runs `produce` on the loading queue and hands its value or its error to
// the handler, which is called outside the try so that it runs once.
template <typename T, typename Produce>
void loadAsync(std::shared_ptr<const AVAsset> asset, Produce produce, LoadHandler<T> handler) {
  dispatchLoad([asset = std::move(asset), produce = std::move(produce), handler = std::move(handler)] {
    T value{};
    std::optional<foundation::NSError> error;
    try {
      value = produce(*asset);
    } catch (const foundation::NSError& failure) {
      error = failure;
    }
    handler(std::move(value), std::move(error));
  });
}

}  // namespace

void AVAsset::loadTracksWithMediaType(const AVMediaType& mediaType, LoadHandler<AVAssetTrackList> handler) {
  auto produce = [mediaType](const AVAsset& asset) {
    AVAssetTrackList matching;
    for (auto& track : asset.tracks()) {
      if (track->mediaType() == mediaType) matching.push_back(track);
    }
    return matching;
  };
  loadAsync<AVAssetTrackList>(shared_from_this(), std::move(produce), std::move(handler));
}

void AVAsset::loadDuration(LoadHandler<CMTime> handler) {
  loadAsync<CMTime>(shared_from_this(), [](const AVAsset& asset) { return asset.duration(); }, std::move(handler));
}

}  // namespace media
