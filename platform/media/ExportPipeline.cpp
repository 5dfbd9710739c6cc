/*
 * Exports tracks to one file through a length-limited output. One video or audio writer is built
 * per track, the container header is written, and the writer furthest behind is repeatedly stepped
 * until every writer is done. The trailer is then written. A cancellation flag is checked between
 * steps and also handed to FFmpeg as an interrupt callback. Any failure discards the file and maps
 * the error to cancellation, the length limit, or the original exception.
 */
#include "media/ExportPipeline.h"

#include <memory>
#include <vector>

#include "media/AVError.h"
#include "media/AudioTrackWriter.h"
#include "media/LimitedFileOutput.h"
#include "media/VideoTrackWriter.h"

namespace media {

namespace {

// FFmpeg aborts a blocking I/O call when this returns nonzero, which is how a cancelled export
// escapes a stalled read.
int interruptWhenCancelled(void* opaque) { return static_cast<const std::atomic<bool>*>(opaque)->load() ? 1 : 0; }

foundation::NSError cancelledError() {
  return foundation::NSError(NSCocoaErrorDomain, NSUserCancelledError, "The export was cancelled.");
}

void writeFile(const AVAssetTrackList& tracks, LimitedFileOutput& file, const char* muxerName,
               const std::atomic<bool>& cancelled) {
  AVFormatContext* allocated = nullptr;
  const int made = avformat_alloc_output_context2(&allocated, nullptr, muxerName, nullptr);
  if (made < 0) throwEncodeError("the container cannot be written", made);
  const FormatOutput output(allocated);
  output->pb = file.context();
  // Writes go through the limited file's I/O context, and this flag keeps FFmpeg from closing that
  // context itself.
  output->flags |= AVFMT_FLAG_CUSTOM_IO;

  AVIOInterruptCB interrupt{&interruptWhenCancelled, const_cast<std::atomic<bool>*>(&cancelled)};
  std::vector<std::unique_ptr<TrackWriter>> writers;
  for (const auto& track : tracks) {
    std::vector<AVCompositionTrackSegment> segments = track->segments();
    // Tracks without segments are skipped, as are tracks that are neither video nor audio.
    if (segments.empty()) continue;
    if (track->mediaType() == AVMediaTypeVideo) {
      writers.push_back(std::make_unique<VideoTrackWriter>(*output, std::move(segments),
                                                           CMTimeRangeGetEnd(track->timeRange()),
                                                           track->naturalSize(), track->preferredTransform(),
                                                           &interrupt));
    } else if (track->mediaType() == AVMediaTypeAudio) {
      writers.push_back(std::make_unique<AudioTrackWriter>(*output, std::move(segments), &interrupt));
    }
  }
  if (writers.empty()) throw makeAVError(AVErrorExportFailed, "The asset has no video or audio to export.");

  int result = avformat_write_header(output.get(), nullptr);
  if (result < 0) throwEncodeError("the container header cannot be written", result);
  // Feed the track that lags most, so the muxer never holds much back.
  std::vector<TrackWriter*> running;
  for (auto& writer : writers) running.push_back(writer.get());
  // A writer whose `step` returns false is removed. On a tie in position, the earlier writer in
  // the list is stepped.
  while (!running.empty()) {
    if (cancelled.load()) throw cancelledError();
    auto lagging = running.begin();
    for (auto it = running.begin(); it != running.end(); ++it) {
      if ((*it)->position() < (*lagging)->position()) lagging = it;
    }
    if (!(*lagging)->step()) running.erase(lagging);
  }
  result = av_write_trailer(output.get());
  if (result < 0) throwEncodeError("the container cannot be finished", result);
}

}  // namespace

void exportTracks(const AVAssetTrackList& tracks, const std::string& outputPath, const char* muxerName,
                  int64_t fileLengthLimit, const std::atomic<bool>& cancelled) {
  LimitedFileOutput file(outputPath, fileLengthLimit);
  try {
    writeFile(tracks, file, muxerName, cancelled);
    // A failed close is a failure too, so it goes through the same discard path.
    if (!file.close()) throw makeAVError(AVErrorExportFailed, "The output file cannot be written.");
  } catch (...) {
    // Whatever ended the export, nothing of it stays on disk.
    file.discard();
    // Cancellation is reported first, then the length limit; any other failure is rethrown
    // unchanged.
    if (cancelled.load()) throw cancelledError();
    if (file.limitReached()) {
      throw makeAVError(AVErrorMaximumFileSizeReached,
                        "The export reached the file length limit of " + std::to_string(fileLengthLimit) +
                            " bytes; no output was kept.");
    }
    throw;
  }
}

}  // namespace media
