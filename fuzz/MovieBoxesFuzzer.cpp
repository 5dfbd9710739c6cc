// The MP4 box reader on arbitrary file contents: it either answers the
// movie's boxes, with every sum of sample times within its bound, or fails
// with the parse error of its contract. Anything else (a crash, a read
// outside a box, another exception) is a finding.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "media/AVError.h"
#include "media/MovieBoxes.h"

namespace {

constexpr std::uint64_t kTimeBound = std::uint64_t{1} << 62;

// The reader takes a path: every input goes through one file in memory.
struct InputFile {
  int descriptor;
  std::string path;
};

const InputFile& inputFile() {
  static const InputFile file = [] {
    const int descriptor = memfd_create("movie", 0);
    if (descriptor < 0) std::abort();
    return InputFile{descriptor, "/proc/self/fd/" + std::to_string(descriptor)};
  }();
  return file;
}

void writeInput(const std::uint8_t* data, std::size_t size) {
  const int descriptor = inputFile().descriptor;
  if (ftruncate(descriptor, 0) != 0) std::abort();
  std::size_t written = 0;
  while (written < size) {
    const ssize_t count = pwrite(descriptor, data + written, size - written, static_cast<off_t>(written));
    if (count <= 0) std::abort();
    written += static_cast<std::size_t>(count);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  writeInput(data, size);
  try {
    const media::MovieBoxes movie = media::readMovieBoxes(inputFile().path);
    for (const media::MovieTrackBoxes& track : movie.tracks) {
      if (track.sampleTableDuration > kTimeBound || track.presentationEnd > kTimeBound) std::abort();
    }
  } catch (const foundation::NSError& error) {
    if (error.domain() != media::AVFoundationErrorDomain || error.code() != media::AVErrorFileFailedToParse) {
      std::abort();
    }
  }
  return 0;
}
