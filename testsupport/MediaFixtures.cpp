#include "testsupport/MediaFixtures.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "testsupport/Process.h"
#include "testsupport/TempDir.h"

namespace testsupport {

namespace {

uint32_t readU32(const std::string& data, size_t at) {
  return (uint32_t{static_cast<uint8_t>(data[at])} << 24) | (uint32_t{static_cast<uint8_t>(data[at + 1])} << 16) |
         (uint32_t{static_cast<uint8_t>(data[at + 2])} << 8) | uint32_t{static_cast<uint8_t>(data[at + 3])};
}

void writeU32(std::string& data, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) data[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

// Offsets of every box of `type` inside the movie box, found by walking the
// boxes that can hold it.
std::vector<size_t> findBoxes(const std::string& data, size_t begin, size_t end, const std::string& type) {
  static const char* containers[] = {"moov", "trak", "mdia", "minf", "dinf", "stbl", "edts"};
  std::vector<size_t> found;
  size_t offset = begin;
  while (offset + 8 <= end) {
    const uint32_t size = readU32(data, offset);
    if (size < 8 || offset + size > end) break;
    const std::string boxType = data.substr(offset + 4, 4);
    if (boxType == type) found.push_back(offset);
    for (const char* container : containers) {
      if (boxType == container) {
        auto inner = findBoxes(data, offset + 8, offset + size, type);
        found.insert(found.end(), inner.begin(), inner.end());
      }
    }
    offset += size;
  }
  return found;
}

std::vector<size_t> requireBoxes(const std::string& data, const std::string& type) {
  auto found = findBoxes(data, 0, data.size(), type);
  if (found.empty()) throw std::runtime_error("no " + type + " box in the fixture");
  return found;
}

}  // namespace

void runFFmpeg(const std::vector<std::string>& arguments, const std::filesystem::path& output) {
  std::vector<std::string> command{"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  command.push_back(output.string());
  const ProcessResult result = runProcess(command);
  if (result.exitCode != 0) throw std::runtime_error("ffmpeg failed: " + result.err);
}

void makeVideo(const std::filesystem::path& output, double seconds, int fps, int width, int height,
               bool withAudio) {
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
  runFFmpeg(arguments, output);
}

void setTrackMatrix(const std::filesystem::path& file, double a, double b, double c, double d, double tx,
                    double ty) {
  std::string data = readFile(file);
  const size_t tkhd = requireBoxes(data, "tkhd").front();
  const bool version1 = data[tkhd + 8] == 1;
  const size_t matrix = tkhd + (version1 ? 60 : 48);
  auto fixed = [](double value) { return static_cast<uint32_t>(static_cast<int32_t>(std::lround(value * 65536))); };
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
    data[entry + 11] = static_cast<char>(data[entry + 11] & ~1);
  }
  writeFile(file, data);
}

void setMovieHeaderDuration(const std::filesystem::path& file, uint32_t duration) {
  std::string data = readFile(file);
  const size_t mvhd = requireBoxes(data, "mvhd").front();
  if (data[mvhd + 8] != 0) throw std::runtime_error("a version 1 movie header in the fixture");
  writeU32(data, mvhd + 24, duration);
  writeFile(file, data);
}

std::string probeStream(const std::filesystem::path& file, const std::string& selector, const std::string& key) {
  const ProcessResult result = runProcess({"ffprobe", "-v", "error", "-select_streams", selector, "-show_entries",
                                           "stream=" + key, "-of", "default=noprint_wrappers=1:nokey=1",
                                           file.string()});
  if (result.exitCode != 0) throw std::runtime_error("ffprobe failed: " + result.err);
  std::string value = result.out.substr(0, result.out.find('\n'));
  return value;
}

}  // namespace testsupport
