#pragma once

// Reads what the media framework needs from a QuickTime/MPEG-4 file's movie
// box that FFmpeg does not hand out: where each track's data lives (its data
// references), its display matrix, and its exact timing (time scales, edit
// list and the sum of its sample durations).
//
// Contract: `readMovieBoxes` reads the top-level boxes of a local file, finds
// the movie box and parses it; it follows no reference and opens no other
// file. A file without a movie box, or with a box that runs past its parent
// or the file, fails with an `AVErrorFileFailedToParse` error. Reentrant; no
// shared state.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace media {

struct EditListEntry {
  uint64_t segmentDuration = 0;  // in the movie's time scale
  int64_t mediaTime = 0;         // in the media's time scale; -1 for an empty edit
};

struct MovieTrackBoxes {
  uint32_t trackID = 0;
  std::string handlerType;            // "vide", "soun", ...
  std::array<int32_t, 9> matrix{};    // the track header's display matrix
  uint32_t mediaTimescale = 0;
  uint64_t mediaHeaderDuration = 0;   // what the media header states
  uint64_t sampleTableDuration = 0;   // the sum of the sample durations
  std::vector<EditListEntry> edits;
  bool selfContained = true;          // every data reference is to this file
};

struct MovieBoxes {
  uint32_t movieTimescale = 0;
  uint64_t movieHeaderDuration = 0;
  bool fragmented = false;            // the samples live in movie fragments
  std::vector<MovieTrackBoxes> tracks;
};

MovieBoxes readMovieBoxes(const std::string& path);

}  // namespace media
