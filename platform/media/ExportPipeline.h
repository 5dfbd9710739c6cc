#pragma once

// Writes an asset's video and audio tracks to a new file: each track's
// segments are decoded from their sources, trimmed, encoded and muxed, the
// tracks interleaved as they go.
//
// Contract: `exportTracks` runs to the end on the calling thread, or throws
// (a platform error, or whatever a library threw); it then leaves no file at
// `outputPath`. A write that would
// take the file past `fileLengthLimit` bytes (0: none) fails the export with
// `AVErrorMaximumFileSizeReached`. Once `cancelled` becomes true the export
// stops within a frame (or a blocked read) and fails with the user-cancelled
// error. `muxerName` is FFmpeg's name of the container ("mp4", "mov").

#include <atomic>
#include <cstdint>
#include <string>

#include "media/AVAsset.h"

namespace media {

void exportTracks(const AVAssetTrackList& tracks, const std::string& outputPath, const char* muxerName,
                  int64_t fileLengthLimit, const std::atomic<bool>& cancelled);

}  // namespace media
