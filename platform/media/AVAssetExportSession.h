#pragma once

// Exports an asset (a file's or a composition's tracks) to a new movie file.
//
// Contract:
// - `initWithAsset` answers a session for the preset
//   `AVAssetExportPresetHighestQuality` (H.264 video and AAC audio, see
//   VideoTrackWriter.h and AudioTrackWriter.h), and null for any other.
// - Set `outputURL` (a file URL where nothing exists yet), `outputFileType`
//   (one of `supportedFileTypes`) and, if wanted, `fileLengthLimit` (bytes; 0
//   is none), then call `exportAsynchronouslyWithCompletionHandler` once. The
//   export runs on a thread of its own (media/ExportThreads.h, which owns and
//   joins it), which calls the handler exactly once
//   when the export has ended, after `status` and `error` hold the outcome,
//   whatever was thrown inside (a failure that is no platform error becomes
//   `AVErrorUnknown`).
// - `status`: unknown (0) before the export, waiting (1) until its thread
//   starts, exporting (2), then completed (3), failed (4) or cancelled (5).
//   A failed or cancelled export leaves no file at the output URL, and
//   `error` says why; an export that would pass the length limit fails with
//   `AVErrorMaximumFileSizeReached`.
// - `cancelExport` ends a running export early (its handler still runs
//   once); before the export starts, it makes the export end cancelled at
//   once.
// Threads: every method may be called from any thread. The session keeps
// itself alive until its handler has run.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/NSError.h"
#include "foundation/URL.h"
#include "media/AVAsset.h"

namespace media {

inline constexpr const char* AVAssetExportPresetHighestQuality = "AVAssetExportPresetHighestQuality";

using AVFileType = std::string;
inline const AVFileType AVFileTypeMPEG4 = "public.mpeg-4";
inline const AVFileType AVFileTypeQuickTimeMovie = "com.apple.quicktime-movie";

enum AVAssetExportSessionStatus : int {
  AVAssetExportSessionStatusUnknown = 0,
  AVAssetExportSessionStatusWaiting = 1,
  AVAssetExportSessionStatusExporting = 2,
  AVAssetExportSessionStatusCompleted = 3,
  AVAssetExportSessionStatusFailed = 4,
  AVAssetExportSessionStatusCancelled = 5,
};

class AVAssetExportSession : public std::enable_shared_from_this<AVAssetExportSession> {
 public:
  static std::shared_ptr<AVAssetExportSession> initWithAsset(std::shared_ptr<AVAsset> asset,
                                                             const std::string& presetName);

  std::vector<AVFileType> supportedFileTypes() const;
  void setOutputURL(const foundation::URL& url);
  void setOutputFileType(const AVFileType& fileType);
  void setFileLengthLimit(int64_t bytes);

  void exportAsynchronouslyWithCompletionHandler(std::function<void()> handler);
  void cancelExport();

  AVAssetExportSessionStatus status() const { return status_.load(); }
  std::optional<foundation::NSError> error() const;

 private:
  explicit AVAssetExportSession(std::shared_ptr<AVAsset> asset) : asset_(std::move(asset)) {}
  void run(std::function<void()> handler);
  void runExport();

  std::shared_ptr<AVAsset> asset_;
  mutable std::mutex mutex_;
  std::optional<foundation::URL> outputURL_;
  std::optional<AVFileType> outputFileType_;
  int64_t fileLengthLimit_ = 0;
  std::optional<foundation::NSError> error_;
  bool started_ = false;
  std::atomic<AVAssetExportSessionStatus> status_{AVAssetExportSessionStatusUnknown};
  std::atomic<bool> cancelled_{false};
};

}  // namespace media
