/*
 * Opens a media file and describes it for the bundle, refusing files outside the editor's limits.
 * inspectVideo loads the first video track and checks the file size. It then loads the duration,
 * natural size and transform and checks them through displaySize and withinPictureLimits before it
 * loads the audio tracks. Each load suspends through awaitLoad, and the first failed check throws
 * EditError unsupportedVideo, so later loads never start.
 */
#include "video-editor/InspectVideo.h"

#include <cmath>

#include "foundation/URLResourceValues.h"
#include "video-editor/EditError.h"
#include "video-editor/JobRegistry.h"
#include "video-editor/MediaAwait.h"

namespace quorin::videoeditor {

using media::AVAssetTrackList;

std::shared_ptr<media::AVURLAsset> openAsset(const foundation::URL& file) {
  return media::AVURLAsset::URLAssetWithURL(
      file, {{media::AVURLAssetReferenceRestrictionsKey, static_cast<double>(0xFFFF)},
             {media::AVURLAssetPreferPreciseDurationAndTimingKey, true}});
}

foundation::CGSize displaySize(foundation::CGSize naturalSize, const media::CGAffineTransform& transform) {
  const foundation::CGRect shown = media::CGRectApplyAffineTransform({{0, 0}, naturalSize}, transform);
  // Rounding turns a transformed side with floating-point residue, such as 1079.9999, into the
  // whole 1080 that is reported.
  return {std::round(std::fabs(shown.size.width)), std::round(std::fabs(shown.size.height))};
}

// 2^25 pixels is 33,554,432, so an 8,192 by 8,192 picture (2^26) fails on area though each side is
// within bounds.
bool withinPictureLimits(foundation::CGSize size) {
  // Written so that a size that is not a number fails.
  return size.width >= 1 && size.width <= 8'192 && size.height >= 1 && size.height <= 8'192 &&
         size.width * size.height <= 33'554'432;
}

appframework::Task<appframework::ResultDictionary> inspectVideo(foundation::URL file, std::string fingerprint) {
  const auto asset = openAsset(file);
  const LoadStart<AVAssetTrackList> loadVideoTracks = [asset](auto handler) {
    asset->loadTracksWithMediaType(media::AVMediaTypeVideo, handler);
  };
  const AVAssetTrackList videoTracks = co_await awaitLoad(loadVideoTracks);
  // Only the first video track is described and checked; any others are ignored.
  if (videoTracks.empty()) throw EditError(EditError::unsupportedVideo);
  const auto video = videoTracks.front();

  const std::optional<std::int64_t> size = foundation::fileSizeResourceValue(file);
  // A missing size value fails like an empty or oversized file, and it does so before any timing
  // load starts.
  if (!size || *size < 1 || *size > JobRegistry::maxBytes) throw EditError(EditError::unsupportedVideo);

  const LoadStart<media::CMTime> loadDuration = [asset](auto handler) { asset->loadDuration(handler); };
  const double seconds = media::CMTimeGetSeconds(co_await awaitLoad(loadDuration));
  const LoadStart<foundation::CGSize> loadNaturalSize = [video](auto handler) { video->loadNaturalSize(handler); };
  const foundation::CGSize naturalSize = co_await awaitLoad(loadNaturalSize);
  const LoadStart<media::CGAffineTransform> loadTransform = [video](auto handler) {
    video->loadPreferredTransform(handler);
  };
  const media::CGAffineTransform transform = co_await awaitLoad(loadTransform);

  const foundation::CGSize shown = displaySize(naturalSize, transform);
  // Written so that a not-a-number duration fails.
  // The picture is decoded and encoded at its natural size: a transform
  // that scales it down must not let a larger one through.
  const bool withinLimits =
      seconds >= 0.2 && seconds <= 21'600 && withinPictureLimits(shown) && withinPictureLimits(naturalSize);
  if (!withinLimits) throw EditError(EditError::unsupportedVideo);

  const LoadStart<AVAssetTrackList> loadAudioTracks = [asset](auto handler) {
    asset->loadTracksWithMediaType(media::AVMediaTypeAudio, handler);
  };
  // Audio is loaded last and only sets hasAudio; its tracks are not checked.
  const AVAssetTrackList audioTracks = co_await awaitLoad(loadAudioTracks);

  // Width and height are already whole after rounding, so the casts lose nothing.
  co_return appframework::ResultDictionary{
      {"duration", seconds},
      {"width", static_cast<std::int64_t>(shown.width)},
      {"height", static_cast<std::int64_t>(shown.height)},
      {"size", *size},
      {"hasAudio", !audioTracks.empty()},
      {"fingerprint", fingerprint},
  };
}

}  // namespace quorin::videoeditor
