/*
 * Trims a staged source copy into a composition and exports it. `renderEdit` awaits one load at a
 * time: the duration, the first video track's size, transform and time range, and optionally the
 * first audio track's range. Each result shapes a composition track. `exportComposition` makes the
 * session, registers it so a stop reaches it, waits for its end, and turns that end into success,
 * the session's error or unsupportedVideo.
 */
#include "video-editor/RenderEdit.h"

#include <algorithm>

#include "media/AVAssetExportSession.h"
#include "media/AVMutableComposition.h"
#include "video-editor/EditError.h"
#include "video-editor/EditSpan.h"
#include "video-editor/InspectVideo.h"
#include "video-editor/MediaAwait.h"

namespace quorin::videoeditor {

namespace {

using media::AVAssetTrackList;
using media::CMTime;
using media::CMTimeRange;

appframework::Task<void> exportComposition(JobRegistry& registry, const std::string& jobId,
                                           std::shared_ptr<media::AVMutableComposition> composition,
                                           const foundation::URL& outputFile) {
  const auto session =
      media::AVAssetExportSession::initWithAsset(composition, media::AVAssetExportPresetHighestQuality);
  // A session the preset cannot make for this composition comes back empty, and the job fails as
  // unsupported video.
  if (!session) throw EditError(EditError::unsupportedVideo);
  const auto types = session->supportedFileTypes();
  if (std::find(types.begin(), types.end(), media::AVFileTypeMPEG4) == types.end()) {
    throw EditError(EditError::unsupportedVideo);
  }
  session->setOutputURL(outputFile);
  session->setOutputFileType(media::AVFileTypeMPEG4);
  // Caps the written file at the same byte limit that staging applies to the source copy.
  session->setFileLengthLimit(JobRegistry::maxBytes);

  // Registration comes before the export starts. For a stopped job it throws the cancellation
  // failure, so encoding never begins; after it, a cancel or close calls this session's
  // cancelExport.
  registry.registerExporter(session, jobId);
  co_await awaitExport(session);
  // A cancel or destroy during the export wins over however it ended.
  registry.throwIfStopped(jobId);
  // Only a completed status is success. Any other end rethrows the session's error, or becomes
  // unsupportedVideo when there is none.
  if (session->status() == media::AVAssetExportSessionStatusCompleted) co_return;
  if (const auto error = session->error()) throw *error;
  throw EditError(EditError::unsupportedVideo);
}

}  // namespace

appframework::Task<void> renderEdit(JobRegistry& registry, std::string jobId, foundation::URL sourceCopy,
                                    foundation::URL outputFile, double startUs, double endUs, bool muteAudio) {
  const auto asset = openAsset(sourceCopy);
  const LoadStart<CMTime> loadDuration = [asset](auto handler) { asset->loadDuration(handler); };
  const CMTime duration = co_await awaitLoad(loadDuration);
  // `editSpan` checks the microsecond bounds and clips an `endUs` past the duration to it.
  const CMTimeRange span = editSpan(duration, startUs, endUs);
  // Kept apart because the audio's insert time is measured from the span's start.
  const CMTime start = span.start;

  const auto composition = media::AVMutableComposition::composition();
  const LoadStart<AVAssetTrackList> loadVideoTracks = [asset](auto handler) {
    asset->loadTracksWithMediaType(media::AVMediaTypeVideo, handler);
  };
  const AVAssetTrackList videoTracks = co_await awaitLoad(loadVideoTracks);
  if (videoTracks.empty()) throw EditError(EditError::unsupportedVideo);
  const auto sourceVideo = videoTracks.front();
  const LoadStart<foundation::CGSize> loadNaturalSize = [sourceVideo](auto handler) {
    sourceVideo->loadNaturalSize(handler);
  };
  const foundation::CGSize naturalSize = co_await awaitLoad(loadNaturalSize);
  const LoadStart<media::CGAffineTransform> loadTransform = [sourceVideo](auto handler) {
    sourceVideo->loadPreferredTransform(handler);
  };
  const media::CGAffineTransform transform = co_await awaitLoad(loadTransform);
  // The output has the source's picture size, which the final inspection
  // would refuse, as shown or as decoded and encoded: refuse it before a
  // frame is decoded.
  if (!withinPictureLimits(displaySize(naturalSize, transform)) || !withinPictureLimits(naturalSize)) {
    throw EditError(EditError::unsupportedVideo);
  }

  // A video track may end before the others (and so before the duration):
  // where the span outlasts it the last picture is held, and a span that
  // holds none of it has nothing to show.
  const LoadStart<CMTimeRange> loadVideoRange = [sourceVideo](auto handler) { sourceVideo->loadTimeRange(handler); };
  // `shown` only gates the job. For example, a span of 0 to 5 s over a video track lasting 0 to 3
  // s leaves 3 s and passes. A span of 4 to 5 s leaves nothing and is invalidRange.
  const CMTimeRange shown = media::CMTimeRangeGetIntersection(span, co_await awaitLoad(loadVideoRange));
  if (!(media::CMTimeGetSeconds(shown.duration) > 0)) throw EditError(EditError::invalidRange);

  const auto video =
      composition->addMutableTrackWithMediaType(media::AVMediaTypeVideo, media::kCMPersistentTrackID_Invalid);
  if (!video) throw EditError(EditError::unsupportedVideo);
  // The whole span, not `shown`, goes in at time zero. A track that ends early therefore still
  // fills the span, and the output lasts the full span.
  video->insertTimeRange(span, *sourceVideo, media::kCMTimeZero);
  // Copies the source's orientation onto the output track.
  video->setPreferredTransform(transform);

  if (!muteAudio) {
    const LoadStart<AVAssetTrackList> loadAudioTracks = [asset](auto handler) {
      asset->loadTracksWithMediaType(media::AVMediaTypeAudio, handler);
    };
    const AVAssetTrackList audioTracks = co_await awaitLoad(loadAudioTracks);
    if (!audioTracks.empty()) {
      const auto sourceAudio = audioTracks.front();
      const LoadStart<CMTimeRange> loadAudioRange = [sourceAudio](auto handler) {
        sourceAudio->loadTimeRange(handler);
      };
      const CMTimeRange overlap = media::CMTimeRangeGetIntersection(span, co_await awaitLoad(loadAudioRange));
      // With no overlap the composition gets no audio track, and the job does not fail.
      if (media::CMTimeGetSeconds(overlap.duration) > 0) {
        const auto audio = composition->addMutableTrackWithMediaType(media::AVMediaTypeAudio,
                                                                     media::kCMPersistentTrackID_Invalid);
        if (!audio) throw EditError(EditError::unsupportedVideo);
        audio->insertTimeRange(overlap, *sourceAudio, media::CMTimeSubtract(overlap.start, start));
      }
    }
  }
  // The stop test inside runs after the export ends, so a cancel during the export wins even over
  // a completed file.
  co_await exportComposition(registry, jobId, composition, outputFile);
}

}  // namespace quorin::videoeditor
