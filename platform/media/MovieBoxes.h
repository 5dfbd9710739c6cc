#pragma once

// Reads what the media framework needs from a QuickTime/MPEG-4 file's movie
// box (and movie fragments) that FFmpeg does not hand out: where each track's
// data lives (its data references), its display matrix, the picture size its
// sample entry states, and its exact timing (time scales, edit list, the sum
// of its sample durations and where its last displayed sample ends).
//
// Contract: `readMovieBoxes` reads the top-level boxes of a local file, finds
// the movie box and parses it, and the movie fragments after it when the
// movie has any; it follows no reference and opens no other file (a damaged
// box after the movie box ends the search for fragments). A file without a
// movie box, with a box that runs past its parent or the file, or whose
// sample times add up past 2^62 units, fails with an
// `AVErrorFileFailedToParse` error. Reentrant; no shared state.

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
  uint64_t sampleTableDuration = 0;   // the sum of the sample durations, fragments included
  // Where the last displayed sample ends (its decode time plus its
  // composition offset plus its duration), in media time; 0 at the least.
  uint64_t presentationEnd = 0;
  int64_t leastCompositionOffset = 0;  // the most negative offset; 0 when none is
  std::vector<EditListEntry> edits;
  uint32_t sampleEntryWidth = 0;      // the first visual sample entry's picture size;
  uint32_t sampleEntryHeight = 0;     // 0 for other tracks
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
