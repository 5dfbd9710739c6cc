/*
 * Exports an asset's tracks to a file, through a muxer chosen by output file type. The setters
 * store the output URL, file type and length limit under mutex_.
 * exportAsynchronouslyWithCompletionHandler may be called once; it marks the session Waiting and
 * runs the export on an export thread. run snapshots the settings and checks for cancellation,
 * then exports. It records error_ and the final status before calling the handler. cancelExport
 * only sets an atomic flag, which runExport reads and exportTracks receives.
 */
#include "media/AVAssetExportSession.h"

#include <stdexcept>

#include "media/AVError.h"
#include "media/ExportPipeline.h"
#include "media/ExportThreads.h"

namespace media {

namespace {

// Why the export failed, as the platform error its handler reads: the
// error thrown, or one made from whatever else was.
foundation::NSError exportFailure() {
  try {
    // The bare rethrow recovers the exception currently being handled, so this function only works
    // when called from inside a catch block, as at 853.
    throw;
  } catch (const foundation::NSError& error) {
    return error;
  } catch (const std::exception& error) {
    return makeAVError(AVErrorUnknown, std::string("The export failed: ") + error.what());
  } catch (...) {
    return makeAVError(AVErrorUnknown, "The export failed.");
  }
}

// FFmpeg's muxer for each file type the session writes.
const char* muxerFor(const AVFileType& fileType) {
  if (fileType == AVFileTypeMPEG4) return "mp4";
  if (fileType == AVFileTypeQuickTimeMovie) return "mov";
  // Any other file type gets no muxer, and runExport fails with AVErrorExportFailed.
  return nullptr;
}

}  // namespace

std::shared_ptr<AVAssetExportSession> AVAssetExportSession::initWithAsset(std::shared_ptr<AVAsset> asset,
                                                                          const std::string& presetName) {
  // Only the HighestQuality preset is accepted. A null asset or any other preset yields nullptr.
  if (!asset || presetName != AVAssetExportPresetHighestQuality) return nullptr;
  return std::shared_ptr<AVAssetExportSession>(new AVAssetExportSession(std::move(asset)));
}

std::vector<AVFileType> AVAssetExportSession::supportedFileTypes() const {
  return {AVFileTypeMPEG4, AVFileTypeQuickTimeMovie};
}

void AVAssetExportSession::setOutputURL(const foundation::URL& url) {
  std::lock_guard lock(mutex_);
  outputURL_ = url;
}

void AVAssetExportSession::setOutputFileType(const AVFileType& fileType) {
  std::lock_guard lock(mutex_);
  outputFileType_ = fileType;
}

void AVAssetExportSession::setFileLengthLimit(int64_t bytes) {
  std::lock_guard lock(mutex_);
  fileLengthLimit_ = bytes;
}

std::optional<foundation::NSError> AVAssetExportSession::error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

void AVAssetExportSession::cancelExport() { cancelled_.store(true); }

void AVAssetExportSession::exportAsynchronouslyWithCompletionHandler(std::function<void()> handler) {
  {
    std::lock_guard lock(mutex_);
    // started_ is tested and set under one lock, so of two racing calls only one starts. A second
    // call throws.
    if (started_) throw std::logic_error("An export session exports only once.");
    started_ = true;
  }
  status_.store(AVAssetExportSessionStatusWaiting);
  // The captured shared_ptr keeps the session alive until run has finished. shared_from_this
  // requires shared ownership, which initWithAsset provides.
  ExportThreads::start([self = shared_from_this(), handler = std::move(handler)]() mutable {
    self->run(std::move(handler));
  });
}

void AVAssetExportSession::run(std::function<void()> handler) {
  status_.store(AVAssetExportSessionStatusExporting);
  AVAssetExportSessionStatus outcome = AVAssetExportSessionStatusCompleted;
  std::optional<foundation::NSError> failure;
  try {
    runExport();
  } catch (...) {
    failure = exportFailure();
    // The flag is read after the failure. If cancellation was requested, any failure reports
    // Cancelled, whatever its cause.
    outcome = cancelled_.load() ? AVAssetExportSessionStatusCancelled : AVAssetExportSessionStatusFailed;
  }
  {
    std::lock_guard lock(mutex_);
    // error_ is reset to nullopt on success. It is written before the status and the handler, so
    // the handler reads the final error.
    error_ = std::move(failure);
  }
  status_.store(outcome);
  // The handler runs on the export thread, once, after the status is final.
  handler();
}

void AVAssetExportSession::runExport() {
  std::optional<foundation::URL> url;
  std::optional<AVFileType> fileType;
  int64_t limit = 0;
  {
    // The settings are copied under the lock, so setter calls made during the export do not change
    // it.
    std::lock_guard lock(mutex_);
    url = outputURL_;
    fileType = outputFileType_;
    limit = fileLengthLimit_;
  }
  if (cancelled_.load()) {
    // A cancel that comes before the export starts fails with NSUserCancelledError.
    throw foundation::NSError(NSCocoaErrorDomain, NSUserCancelledError, "The export was cancelled.");
  }
  // A URL with no local path yields no path, and the export fails.
  const std::optional<std::string> path = url ? url->path() : std::nullopt;
  if (!path) throw makeAVError(AVErrorExportFailed, "The export has no local output URL.");
  const char* muxer = fileType ? muxerFor(*fileType) : nullptr;
  if (!muxer) throw makeAVError(AVErrorExportFailed, "The export has no supported output file type.");
  // tracks() can throw the asset's loading error, which becomes the failure. cancelled_ is passed
  // on so that exportTracks can observe it.
  exportTracks(asset_->tracks(), *path, muxer, limit, cancelled_);
}

}  // namespace media
