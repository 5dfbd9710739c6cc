#include "media/MovieBoxes.h"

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

uint64_t sumOfSampleDurations(const Box& stts) {
  ByteReader reader = stts.reader();
  reader.skip(4);
  const uint32_t count = reader.u32();
  uint64_t total = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t samples = reader.u32();
    total += samples * reader.u32();
    if (total > (uint64_t{1} << 62)) throw parseError("the sample durations add up past any real length");
  }
  return total;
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
    track.sampleTableDuration = sumOfSampleDurations(*stts);
  }
  return track;
}

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

// The payload of the top-level movie box, read from the file.
std::vector<uint8_t> readMoviePayload(const std::string& path) {
  File file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) throw makeAVError(AVErrorFileFormatNotRecognized, "The movie file cannot be opened: " + path);
  if (std::fseek(file.get(), 0, SEEK_END) != 0) throw parseError("the file cannot be measured");
  const int64_t fileSize = ftello(file.get());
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
      throw parseError("a box runs past the end of the file");
    }
    if (std::memcmp(header + 4, "moov", 4) == 0) {
      std::vector<uint8_t> payload(boxSize - static_cast<uint64_t>(headerSize));
      if (std::fread(payload.data(), 1, payload.size(), file.get()) != payload.size()) {
        throw parseError("the movie box cannot be read");
      }
      return payload;
    }
    offset += static_cast<int64_t>(boxSize);
  }
  throw parseError("there is no movie box");
}

}  // namespace

MovieBoxes readMovieBoxes(const std::string& path) {
  const std::vector<uint8_t> payload = readMoviePayload(path);
  const std::vector<Box> children = childBoxes(payload.data(), payload.size());
  MovieBoxes movie;
  const Box* mvhd = findChild(children, "mvhd");
  if (!mvhd) throw parseError("the movie has no header");
  readHeaderTiming(*mvhd, movie.movieTimescale, movie.movieHeaderDuration);
  movie.fragmented = findChild(children, "mvex") != nullptr;
  for (const Box& box : children) {
    if (box.type == "trak") movie.tracks.push_back(readTrack(box));
  }
  return movie;
}

}  // namespace media
