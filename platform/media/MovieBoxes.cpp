#include "media/MovieBoxes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "media/AVError.h"

namespace media {

namespace {

foundation::NSError parseError(const std::string& what) {
  return makeAVError(AVErrorFileFailedToParse, "The movie cannot be read: " + what + ".");
}

// Big-endian reads inside one box's payload; running past its end is a parse
// error, never a read outside the buffer.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  uint8_t u8() { return take(1)[0]; }
  uint16_t u16() {
    const uint8_t* p = take(2);
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
  }
  uint32_t u32() {
    const uint8_t* p = take(4);
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
  }
  uint64_t u64() {
    const uint64_t high = u32();
    return (high << 32) | u32();
  }
  void skip(size_t count) { take(count); }

 private:
  const uint8_t* take(size_t count) {
    if (count > size_ - position_) throw parseError("a box is shorter than its contents");
    const uint8_t* at = data_ + position_;
    position_ += count;
    return at;
  }

  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

struct Box {
  std::string type;
  const uint8_t* payload;
  size_t size;
  ByteReader reader() const { return ByteReader(payload, size); }
};

// The boxes that fill [data, data + size), in order.
std::vector<Box> childBoxes(const uint8_t* data, size_t size) {
  std::vector<Box> boxes;
  size_t offset = 0;
  while (size - offset >= 8) {
    ByteReader header(data + offset, size - offset);
    uint64_t boxSize = header.u32();
    char type[4];
    std::memcpy(type, data + offset + 4, 4);
    header.skip(4);
    size_t headerSize = 8;
    if (boxSize == 1) {
      boxSize = header.u64();
      headerSize = 16;
    } else if (boxSize == 0) {
      boxSize = size - offset;
    }
    if (boxSize < headerSize || boxSize > size - offset) throw parseError("a box runs past its parent");
    boxes.push_back({std::string(type, 4), data + offset + headerSize, static_cast<size_t>(boxSize) - headerSize});
    offset += static_cast<size_t>(boxSize);
  }
  return boxes;
}

const Box* findChild(const std::vector<Box>& boxes, const char* type) {
  for (const Box& box : boxes) {
    if (box.type == type) return &box;
  }
  return nullptr;
}

std::vector<Box> childrenOf(const std::vector<Box>& boxes, const char* type) {
  const Box* box = findChild(boxes, type);
  return box ? childBoxes(box->payload, box->size) : std::vector<Box>{};
}

// Time scale and duration from a movie or media header.
void readHeaderTiming(const Box& box, uint32_t& timescale, uint64_t& duration) {
  ByteReader reader = box.reader();
  const uint8_t version = reader.u8();
  reader.skip(3);
  if (version == 1) {
    reader.skip(16);
    timescale = reader.u32();
    duration = reader.u64();
  } else {
    reader.skip(8);
    timescale = reader.u32();
    duration = reader.u32();
  }
}

void readTrackHeader(const Box& box, MovieTrackBoxes& track) {
  ByteReader reader = box.reader();
  const uint8_t version = reader.u8();
  reader.skip(3);
  reader.skip(version == 1 ? 16 : 8);
  track.trackID = reader.u32();
  reader.skip(4);
  reader.skip(version == 1 ? 8 : 4);
  reader.skip(16);  // reserved, layer, alternate group, volume, reserved
  for (int32_t& value : track.matrix) value = static_cast<int32_t>(reader.u32());
}

void readEditList(const Box& box, MovieTrackBoxes& track) {
  ByteReader reader = box.reader();
  const uint8_t version = reader.u8();
  reader.skip(3);
  const uint32_t count = reader.u32();
  for (uint32_t i = 0; i < count; ++i) {
    EditListEntry entry;
    if (version == 1) {
      entry.segmentDuration = reader.u64();
      entry.mediaTime = static_cast<int64_t>(reader.u64());
    } else {
      entry.segmentDuration = reader.u32();
      entry.mediaTime = static_cast<int32_t>(reader.u32());
    }
    reader.skip(4);  // media rate
    track.edits.push_back(entry);
  }
}

// A data reference entry whose "self-contained" flag is clear names media
// data in another file (or at a URL).
bool allReferencesSelfContained(const Box& dref) {
  ByteReader reader = dref.reader();
  reader.skip(8);  // version, flags, entry count
  for (const Box& entry : childBoxes(dref.payload + 8, dref.size - 8)) {
    ByteReader entryReader = entry.reader();
    entryReader.skip(3);
    if ((entryReader.u8() & 1) == 0) return false;
  }
  return true;
}

__extension__ typedef __int128 Wide;

// Adds up a track's samples in decode order: their durations, and where the
// last displayed one ends. Sums are bounded far below overflow; a file whose
// times pass 2^62 units fails to parse.
class SampleTiming {
 public:
  // Decoding goes on after the samples counted so far.
  explicit SampleTiming(MovieTrackBoxes& track) : track_(track), decodeTime_(track.sampleTableDuration) {}

  // Decoding continues at `time` (a fragment's stated decode time).
  void restartAt(uint64_t time) { decodeTime_ = bounded(time); }

  // `count` samples of one `duration` and one composition `offset`.
  void add(uint64_t count, uint64_t duration, int64_t offset) {
    if (count == 0) return;
    track_.leastCompositionOffset = std::min(track_.leastCompositionOffset, offset);
    const uint64_t total = bounded(count * static_cast<Wide>(duration));
    const Wide lastEnd = static_cast<Wide>(decodeTime_) + total + offset;
    if (lastEnd > static_cast<Wide>(track_.presentationEnd)) track_.presentationEnd = bounded(lastEnd);
    decodeTime_ = bounded(decodeTime_ + static_cast<Wide>(total));
    track_.sampleTableDuration = bounded(track_.sampleTableDuration + static_cast<Wide>(total));
  }

 private:
  static uint64_t bounded(Wide value) {
    if (value > (Wide{1} << 62)) throw parseError("the sample durations add up past any real length");
    return static_cast<uint64_t>(value);
  }

  MovieTrackBoxes& track_;
  uint64_t decodeTime_ = 0;
};

// The sample tables' run-length lists of durations (stts) and composition
// offsets (ctts), walked together.
void readSampleTables(const Box& stts, const Box* ctts, SampleTiming& timing) {
  ByteReader durations = stts.reader();
  durations.skip(4);
  uint32_t durationRuns = durations.u32();
  ByteReader offsets = ctts ? ctts->reader() : ByteReader(nullptr, 0);
  uint32_t offsetRuns = 0;
  if (ctts) {
    offsets.skip(4);
    offsetRuns = offsets.u32();
  }
  uint64_t durationLeft = 0, offsetLeft = 0, duration = 0;
  int64_t offset = 0;
  while (true) {
    if (durationLeft == 0) {
      if (durationRuns == 0) return;
      --durationRuns;
      durationLeft = durations.u32();
      duration = durations.u32();
      continue;
    }
    if (offsetLeft == 0 && offsetRuns > 0) {
      --offsetRuns;
      offsetLeft = offsets.u32();
      offset = static_cast<int32_t>(offsets.u32());
      continue;
    }
    // Samples past the offset table show at their decode time.
    if (offsetLeft == 0) offset = 0;
    const uint64_t run = offsetLeft == 0 ? durationLeft : std::min(durationLeft, offsetLeft);
    timing.add(run, duration, offset);
    durationLeft -= run;
    offsetLeft -= std::min(offsetLeft, run);
  }
}

struct FragmentDefaults {
  uint32_t trackID = 0;
  uint32_t sampleDuration = 0;
};

// One track fragment's runs of samples, counted for the track it names with
// the movie's defaults for that track; a fragment of no known track is skipped.
void readTrackFragment(const Box& traf, const std::vector<FragmentDefaults>& defaults,
                       const std::vector<MovieTrackBoxes>& tracks, std::vector<SampleTiming>& timings) {
  const std::vector<Box> children = childBoxes(traf.payload, traf.size);
  const Box* tfhd = findChild(children, "tfhd");
  if (!tfhd) throw parseError("a track fragment has no header");
  ByteReader header = tfhd->reader();
  const uint32_t headerFlags = header.u32() & 0xFFFFFF;
  const uint32_t trackID = header.u32();
  const auto track = std::find_if(tracks.begin(), tracks.end(), [&](const auto& t) { return t.trackID == trackID; });
  if (track == tracks.end()) return;
  SampleTiming& timing = timings[static_cast<size_t>(track - tracks.begin())];
  uint32_t defaultDuration = 0;
  for (const FragmentDefaults& entry : defaults) {
    if (entry.trackID == trackID) defaultDuration = entry.sampleDuration;
  }
  if (headerFlags & 0x1) header.skip(8);  // base data offset
  if (headerFlags & 0x2) header.skip(4);  // sample description index
  if (headerFlags & 0x8) defaultDuration = header.u32();

  if (const Box* tfdt = findChild(children, "tfdt")) {
    ByteReader reader = tfdt->reader();
    const uint8_t version = reader.u8();
    reader.skip(3);
    timing.restartAt(version == 1 ? reader.u64() : reader.u32());
  }
  for (const Box& trun : children) {
    if (trun.type != "trun") continue;
    ByteReader reader = trun.reader();
    const uint32_t flags = reader.u32() & 0xFFFFFF;
    const uint32_t count = reader.u32();
    if (flags & 0x1) reader.skip(4);  // data offset
    if (flags & 0x4) reader.skip(4);  // first sample flags
    if ((flags & 0xF00) == 0) {
      // Every sample takes the defaults: no per-sample record to read.
      timing.add(count, defaultDuration, 0);
      continue;
    }
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t duration = (flags & 0x100) ? reader.u32() : defaultDuration;
      if (flags & 0x200) reader.skip(4);  // size
      if (flags & 0x400) reader.skip(4);  // flags
      // Version 0 offsets are unsigned on paper; decoders read them signed.
      const int64_t offset = (flags & 0x800) ? static_cast<int32_t>(reader.u32()) : 0;
      timing.add(1, duration, offset);
    }
  }
}

// The picture size of a video track's first sample entry.
void readSampleEntrySize(const Box& stsd, MovieTrackBoxes& track) {
  if (stsd.size < 8) throw parseError("a sample description is shorter than its contents");
  const std::vector<Box> entries = childBoxes(stsd.payload + 8, stsd.size - 8);
  if (entries.empty()) return;
  ByteReader reader = entries.front().reader();
  reader.skip(24);  // reserved, data reference index, predefined and reserved fields
  track.sampleEntryWidth = reader.u16();
  track.sampleEntryHeight = reader.u16();
}

MovieTrackBoxes readTrack(const Box& trak) {
  MovieTrackBoxes track;
  const std::vector<Box> children = childBoxes(trak.payload, trak.size);
  const Box* tkhd = findChild(children, "tkhd");
  if (!tkhd) throw parseError("a track has no header");
  readTrackHeader(*tkhd, track);
  const std::vector<Box> edts = childrenOf(children, "edts");
  if (const Box* elst = findChild(edts, "elst")) readEditList(*elst, track);

  const std::vector<Box> mdia = childrenOf(children, "mdia");
  const Box* mdhd = findChild(mdia, "mdhd");
  if (!mdhd) throw parseError("a track has no media header");
  readHeaderTiming(*mdhd, track.mediaTimescale, track.mediaHeaderDuration);
  if (const Box* hdlr = findChild(mdia, "hdlr")) {
    ByteReader reader = hdlr->reader();
    reader.skip(8);
    const uint32_t type = reader.u32();
    const char chars[4] = {static_cast<char>(type >> 24), static_cast<char>(type >> 16),
                           static_cast<char>(type >> 8), static_cast<char>(type)};
    track.handlerType.assign(chars, 4);
  }
  const std::vector<Box> minf = childrenOf(mdia, "minf");
  const std::vector<Box> dinf = childrenOf(minf, "dinf");
  if (const Box* dref = findChild(dinf, "dref")) track.selfContained = allReferencesSelfContained(*dref);
  const std::vector<Box> stbl = childrenOf(minf, "stbl");
  if (const Box* stts = findChild(stbl, "stts")) {
    SampleTiming timing(track);
    readSampleTables(*stts, findChild(stbl, "ctts"), timing);
  }
  if (track.handlerType == "vide") {
    if (const Box* stsd = findChild(stbl, "stsd")) readSampleEntrySize(*stsd, track);
  }
  return track;
}

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

struct TopLevelBoxes {
  std::vector<uint8_t> movie;                   // the movie box's payload
  std::vector<std::vector<uint8_t>> fragments;  // each movie fragment box's payload, in file order
};

std::vector<uint8_t> readPayload(FILE* file, uint64_t size) {
  std::vector<uint8_t> payload(size);
  if (std::fread(payload.data(), 1, payload.size(), file) != payload.size()) throw parseError("a box cannot be read");
  return payload;
}

// The payloads of the movie box and of the movie fragments, read from the file.
TopLevelBoxes readTopLevelBoxes(const std::string& path) {
  File file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) throw makeAVError(AVErrorFileFormatNotRecognized, "The movie file cannot be opened: " + path);
  if (std::fseek(file.get(), 0, SEEK_END) != 0) throw parseError("the file cannot be measured");
  const int64_t fileSize = ftello(file.get());
  TopLevelBoxes boxes;
  bool movieFound = false;
  int64_t offset = 0;
  while (fileSize - offset >= 8) {
    uint8_t header[16];
    if (fseeko(file.get(), offset, SEEK_SET) != 0 || std::fread(header, 1, 8, file.get()) != 8) {
      throw parseError("a box header cannot be read");
    }
    ByteReader reader(header, 8);
    uint64_t boxSize = reader.u32();
    int64_t headerSize = 8;
    if (boxSize == 1) {
      if (std::fread(header + 8, 1, 8, file.get()) != 8) throw parseError("a box header cannot be read");
      boxSize = ByteReader(header + 8, 8).u64();
      headerSize = 16;
    } else if (boxSize == 0) {
      boxSize = static_cast<uint64_t>(fileSize - offset);
    }
    if (boxSize < static_cast<uint64_t>(headerSize) || boxSize > static_cast<uint64_t>(fileSize - offset)) {
      // What follows a movie box is only looked through for fragments: a
      // damaged tail there is left to the sample checks.
      if (movieFound) break;
      throw parseError("a box runs past the end of the file");
    }
    const uint64_t payloadSize = boxSize - static_cast<uint64_t>(headerSize);
    if (std::memcmp(header + 4, "moov", 4) == 0 && !movieFound) {
      boxes.movie = readPayload(file.get(), payloadSize);
      movieFound = true;
    } else if (std::memcmp(header + 4, "moof", 4) == 0) {
      boxes.fragments.push_back(readPayload(file.get(), payloadSize));
    }
    offset += static_cast<int64_t>(boxSize);
  }
  if (!movieFound) throw parseError("there is no movie box");
  return boxes;
}

// The default sample duration of each track's fragments.
std::vector<FragmentDefaults> readFragmentDefaults(const std::vector<Box>& mvex) {
  std::vector<FragmentDefaults> defaults;
  for (const Box& trex : mvex) {
    if (trex.type != "trex") continue;
    ByteReader reader = trex.reader();
    reader.skip(4);
    FragmentDefaults entry;
    entry.trackID = reader.u32();
    reader.skip(4);  // sample description index
    entry.sampleDuration = reader.u32();
    defaults.push_back(entry);
  }
  return defaults;
}

}  // namespace

MovieBoxes readMovieBoxes(const std::string& path) {
  const TopLevelBoxes file = readTopLevelBoxes(path);
  const std::vector<Box> children = childBoxes(file.movie.data(), file.movie.size());
  MovieBoxes movie;
  const Box* mvhd = findChild(children, "mvhd");
  if (!mvhd) throw parseError("the movie has no header");
  readHeaderTiming(*mvhd, movie.movieTimescale, movie.movieHeaderDuration);
  movie.fragmented = findChild(children, "mvex") != nullptr;
  for (const Box& box : children) {
    if (box.type == "trak") movie.tracks.push_back(readTrack(box));
  }
  if (!movie.fragmented) return movie;

  // The fragments' samples follow those of the movie box, track by track.
  const std::vector<FragmentDefaults> defaults = readFragmentDefaults(childrenOf(children, "mvex"));
  std::vector<SampleTiming> timings(movie.tracks.begin(), movie.tracks.end());
  for (const std::vector<uint8_t>& fragment : file.fragments) {
    for (const Box& traf : childBoxes(fragment.data(), fragment.size())) {
      if (traf.type != "traf") continue;
      readTrackFragment(traf, defaults, movie.tracks, timings);
    }
  }
  return movie;
}

}  // namespace media
