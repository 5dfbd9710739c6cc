/*
 * Makes movie fixtures by running ffmpeg, and patches their ISO/QuickTime boxes in place. Each
 * patch reads the whole file into a string, locates boxes through walkBoxes (each box is a 32-bit
 * big-endian size followed by a four-letter type), overwrites fields at fixed offsets from the box
 * start, and writes the file back. Only replaceBox changes the length, and it first resizes every
 * box that encloses the one it replaces.
 */
#include "testsupport/MediaFixtures.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "testsupport/Process.h"
#include "testsupport/SharedFixture.h"
#include "testsupport/TempDir.h"

namespace testsupport {

namespace {

// Each byte goes through uint8_t so that a negative char does not sign-extend. For example, the
// bytes 00 00 01 00 read as 256.
uint32_t readU32(const std::string& data, size_t at) {
  return (uint32_t{static_cast<uint8_t>(data[at])} << 24) | (uint32_t{static_cast<uint8_t>(data[at + 1])} << 16) |
         (uint32_t{static_cast<uint8_t>(data[at + 2])} << 8) | uint32_t{static_cast<uint8_t>(data[at + 3])};
}

void writeU32(std::string& data, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) data[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

void writeU64(std::string& data, size_t at, uint64_t value) {
  writeU32(data, at, static_cast<uint32_t>(value >> 32));
  writeU32(data, at + 4, static_cast<uint32_t>(value));
}

bool isContainer(const std::string& type) {
  static const char* containers[] = {"moov", "trak", "mdia", "minf", "dinf", "stbl", "edts", "mvex", "moof", "traf"};
  for (const char* container : containers) {
    if (type == container) return true;
  }
  return false;
}

// Offsets of every box in [begin, end) and in the containers there, in file
// order; a box of a size that does not fit ends the walk of its level.
void walkBoxes(const std::string& data, size_t begin, size_t end, std::vector<size_t>& found) {
  size_t offset = begin;
  while (offset + 8 <= end) {
    const uint32_t size = readU32(data, offset);
    // Sizes 0 (box runs to the end) and 1 (64-bit size follows) are below 8, so they end the walk
    // of this level, as does a box reaching past its parent.
    if (size < 8 || offset + size > end) break;
    found.push_back(offset);
    // Children start after the 8-byte header and stop at the container's end. For example, a
    // 24-byte moov at 0 is walked over [8, 24).
    if (isContainer(data.substr(offset + 4, 4))) walkBoxes(data, offset + 8, offset + size, found);
    offset += size;
  }
}

std::vector<size_t> findBoxes(const std::string& data, size_t begin, size_t end, const std::string& type) {
  std::vector<size_t> all;
  walkBoxes(data, begin, end, all);
  std::vector<size_t> found;
  for (const size_t offset : all) {
    if (data.compare(offset + 4, 4, type) == 0) found.push_back(offset);
  }
  return found;
}

std::vector<size_t> requireBoxes(const std::string& data, const std::string& type) {
  auto found = findBoxes(data, 0, data.size(), type);
  if (found.empty()) throw std::runtime_error("no " + type + " box in the fixture");
  return found;
}

// The first box of `type` inside the `track`-th track box.
size_t requireTrackBox(const std::string& data, int track, const std::string& type) {
  const std::vector<size_t> tracks = requireBoxes(data, "trak");
  if (track < 0 || static_cast<size_t>(track) >= tracks.size()) {
    throw std::runtime_error("no such track in the fixture");
  }
  const size_t trak = tracks[static_cast<size_t>(track)];
  // Limits the search to this track's bytes, so a box of another track is never found.
  const auto found = findBoxes(data, trak + 8, trak + readU32(data, trak), type);
  if (found.empty()) throw std::runtime_error("no " + type + " box in the fixture's track");
  return found.front();
}

// Puts `replacement` (a whole box) in place of the box at `offset` and
// resizes the boxes that hold it. The movie box must follow the media data,
// whose chunk offsets would otherwise move.
void replaceBox(std::string& data, size_t offset, const std::string& replacement) {
  const size_t moov = requireBoxes(data, "moov").front();
  for (const size_t mdat : requireBoxes(data, "mdat")) {
    // Resizing the movie box shifts everything after it, and chunk offsets into media data placed
    // after it would then point at the wrong bytes.
    if (mdat > moov) throw std::runtime_error("the fixture's movie box comes before its media data");
  }
  const uint32_t oldSize = readU32(data, offset);
  const int64_t growth = static_cast<int64_t>(replacement.size()) - oldSize;
  std::vector<size_t> all;
  walkBoxes(data, 0, data.size(), all);
  for (const size_t box : all) {
    // Only boxes strictly enclosing the replaced one grow; its own size comes with the
    // replacement. Replacing a 28-byte elst with a 36-byte one adds 8 to edts, trak and moov.
    // Sizes are written while every offset is still valid, before the bytes move.
    if (box < offset && offset < box + readU32(data, box)) {
      // A negative growth wraps through uint32_t and still subtracts correctly.
      writeU32(data, box, static_cast<uint32_t>(readU32(data, box) + growth));
    }
  }
  data.replace(offset, oldSize, replacement);
}

}  // namespace

void runFFmpeg(const std::vector<std::string>& arguments, const std::filesystem::path& output) {
  // -nostdin keeps ffmpeg from reading the test's input, -y lets it overwrite output, and
  // -loglevel error leaves only errors in the captured text.
  std::vector<std::string> command{"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  command.push_back(output.string());
  const ProcessResult result = runProcess(command);
  if (result.exitCode != 0) throw std::runtime_error("ffmpeg failed: " + result.err);
}

std::filesystem::path sharedMovie(const std::string& name, const std::vector<std::string>& arguments) {
  std::string recipe;
  // The recipe lists the arguments one per line, so any change to them gives a different recipe.
  for (const std::string& argument : arguments) recipe += argument + '\n';
  return sharedFixture(name, recipe, [&](const std::filesystem::path& file) { runFFmpeg(arguments, file); });
}

std::filesystem::path lateAudioMovie() {
  // -itsoffset 2 applies to the input after it, so the sine starts at 2 s.
  return sharedMovie("late.mov",
                     {"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=10:duration=4", "-itsoffset", "2", "-f", "lavfi",
                      "-i", "sine=duration=2", "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "pcm_s16le"});
}

std::vector<std::string> videoArguments(double seconds, int fps, int width, int height, bool withAudio) {
  // std::to_string of a double gives six decimals: 1.5 becomes "1.500000", which ffmpeg reads as a
  // duration.
  const std::string duration = std::to_string(seconds);
  std::vector<std::string> arguments{
      "-f", "lavfi", "-i",
      "testsrc2=size=" + std::to_string(width) + "x" + std::to_string(height) + ":rate=" + std::to_string(fps) +
          ":duration=" + duration};
  if (withAudio) {
    arguments.insert(arguments.end(), {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=" + duration,
                                       "-ac", "2", "-c:a", "aac"});
  }
  arguments.insert(arguments.end(), {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"});
  return arguments;
}

void makeVideo(const std::filesystem::path& output, double seconds, int fps, int width, int height, bool withAudio) {
  runFFmpeg(videoArguments(seconds, fps, width, height, withAudio), output);
}

void setTrackMatrix(const std::filesystem::path& file, double a, double b, double c, double d, double tx,
                    double ty) {
  std::string data = readFile(file);
  const size_t tkhd = requireBoxes(data, "tkhd").front();
  const bool version1 = data[tkhd + 8] == 1;
  // The matrix follows the header, version and flags, times, track ID, duration and 16 bytes of
  // layer, group and volume fields. That is 48 bytes for version 0 and 60 for version 1, whose
  // times and duration take 8 bytes each.
  const size_t matrix = tkhd + (version1 ? 60 : 48);
  // 16.16 fixed point through a signed value, so -1.0 becomes -65536, written as FFFF0000.
  auto fixed = [](double value) { return static_cast<uint32_t>(static_cast<int32_t>(std::lround(value * 65536))); };
  // The third column is 2.30 fixed point, so 1 << 30 is the identity's 1.0.
  const uint32_t values[9] = {fixed(a), fixed(b), 0, fixed(c), fixed(d), 0, fixed(tx), fixed(ty), 1u << 30};
  for (int i = 0; i < 9; ++i) writeU32(data, matrix + 4 * i, values[i]);
  writeFile(file, data);
}

void markDataReferencesExternal(const std::filesystem::path& file) {
  std::string data = readFile(file);
  for (const size_t dref : requireBoxes(data, "dref")) {
    // Entries follow the version, flags and count; each carries its flags
    // in the last three bytes of its first word.
    const size_t entry = dref + 16;
    // Only the first entry of each reference box is changed; bit 0 is the flag cleared.
    data[entry + 11] = static_cast<char>(data[entry + 11] & ~1);
  }
  writeFile(file, data);
}

void setMovieHeaderDuration(const std::filesystem::path& file, uint32_t duration) {
  std::string data = readFile(file);
  const size_t mvhd = requireBoxes(data, "mvhd").front();
  if (data[mvhd + 8] != 0) throw std::runtime_error("a version 1 movie header in the fixture");
  // In a version 0 header, the duration follows the header, version and flags, both times and the
  // time scale, at 24.
  writeU32(data, mvhd + 24, duration);
  writeFile(file, data);
}

void setSampleEntrySize(const std::filesystem::path& file, uint16_t width, uint16_t height) {
  std::string data = readFile(file);
  // The first entry follows the description's version, flags and count;
  // its picture size follows 24 bytes of other fields after its header.
  const size_t entry = requireTrackBox(data, 0, "stsd") + 16;
  // Big-endian 16-bit fields: a width of 640 is written as bytes 02 80.
  data[entry + 32] = static_cast<char>(width >> 8);
  data[entry + 33] = static_cast<char>(width);
  data[entry + 34] = static_cast<char>(height >> 8);
  data[entry + 35] = static_cast<char>(height);
  writeFile(file, data);
}

void setEditList(const std::filesystem::path& file, int track, const std::vector<EditListEntry>& edits) {
  std::string data = readFile(file);
  // A version 1 list has 16 bytes of header, version, flags and count, then 20 bytes per edit (8
  // duration, 8 media time, 4 rate), so two edits make 56 bytes.
  std::string box(16 + 20 * edits.size(), '\0');
  writeU32(box, 0, static_cast<uint32_t>(box.size()));
  box.replace(4, 4, "elst");
  box[8] = 1;  // version 1: 64-bit durations and times
  writeU32(box, 12, static_cast<uint32_t>(edits.size()));
  for (size_t i = 0; i < edits.size(); ++i) {
    writeU64(box, 16 + 20 * i, edits[i].segmentDuration);
    // -1 becomes all ones, the 64-bit form of an empty edit.
    writeU64(box, 24 + 20 * i, static_cast<uint64_t>(edits[i].mediaTime));
    writeU32(box, 32 + 20 * i, 1u << 16);  // rate 1.0
  }
  // The track must already hold an edit list; requireTrackBox throws otherwise.
  replaceBox(data, requireTrackBox(data, track, "elst"), box);
  writeFile(file, data);
}

void setMediaTimescale(const std::filesystem::path& file, int track, uint32_t timescale) {
  std::string data = readFile(file);
  const size_t mdhd = requireTrackBox(data, track, "mdhd");
  // The time scale follows two times of 4 bytes (version 0) or 8 bytes (version 1) after the 12
  // bytes of header, version and flags.
  writeU32(data, mdhd + (data[mdhd + 8] == 1 ? 28 : 20), timescale);
  writeFile(file, data);
}

void setCompositionOffsetEntry(const std::filesystem::path& file, int track, size_t entry, uint32_t sampleCount,
                               uint32_t offset) {
  std::string data = readFile(file);
  const size_t ctts = requireTrackBox(data, track, "ctts");
  // Entries follow the header, the version and flags, and their count.
  if (entry >= readU32(data, ctts + 12)) throw std::runtime_error("no such composition offset entry");
  // Entry 2, for example, is written at ctts+32 and ctts+36.
  writeU32(data, ctts + 16 + 8 * entry, sampleCount);
  writeU32(data, ctts + 20 + 8 * entry, offset);
  writeFile(file, data);
}

std::vector<size_t> boxOffsets(const std::string& data) {
  std::vector<size_t> all;
  walkBoxes(data, 0, data.size(), all);
  return all;
}

std::string probeStream(const std::filesystem::path& file, const std::string& selector, const std::string& key) {
  const ProcessResult result = runProcess({"ffprobe", "-v", "error", "-select_streams", selector, "-show_entries",
                                           "stream=" + key, "-of", "default=noprint_wrappers=1:nokey=1",
                                           file.string()});
  if (result.exitCode != 0) throw std::runtime_error("ffprobe failed: " + result.err);
  // With nokey=1 each value stands alone on its line, and only the first line is kept. Empty
  // output stays empty because find gives npos and substr takes the whole string.
  std::string value = result.out.substr(0, result.out.find('\n'));
  return value;
}

}  // namespace testsupport
