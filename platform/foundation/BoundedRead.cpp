/*
 * Reads a whole file into a string without going past a size limit. A regular file's size is
 * checked first; then every kind of file is read in 64 KiB chunks, and reading fails as soon as
 * the total would exceed the limit.
 */
#include "foundation/BoundedRead.h"

#include <array>
#include <fstream>

namespace foundation {

std::variant<std::string, BoundedReadFailure> readBounded(const std::filesystem::path& path,
                                                          std::size_t maximumLength) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return BoundedReadFailure::cannotRead;
  std::error_code error;
  // A non-regular file, or a failed check, gives size 0 and skips the early size test.
  const auto size = std::filesystem::is_regular_file(path, error) ? std::filesystem::file_size(path, error) : 0;
  if (!error && size > maximumLength) return BoundedReadFailure::tooLarge;
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(size));
  std::array<char, 1 << 16> chunk;
  // The final short read makes `read` false, but a positive gcount still lets its tail be
  // appended.
  while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
    const auto count = static_cast<std::size_t>(in.gcount());
    // With a limit of 100000 and 65536 bytes held, a next chunk of 65536 exceeds the 34464 left
    // and fails.
    if (count > maximumLength - bytes.size()) return BoundedReadFailure::tooLarge;
    bytes.append(chunk.data(), count);
  }
  // Reaching end of file is not an error; only `bad` means the read failed.
  if (in.bad()) return BoundedReadFailure::cannotRead;
  return bytes;
}

}  // namespace foundation
