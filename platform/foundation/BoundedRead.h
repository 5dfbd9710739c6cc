#pragma once

// Reading a whole file named from outside, which may be anything a path can
// name: a regular file, a FIFO, a device that never ends.
//
// Contract: `readBounded(path, maximumLength)` answers the file's bytes, or
// `BoundedReadFailure::tooLarge` when it holds more than `maximumLength`
// bytes, or `BoundedReadFailure::cannotRead`. A regular file's size is
// checked before a byte is read; anything else is read only until it has
// passed `maximumLength`. Reading a FIFO waits for its writer, as reading a
// pipe does.
// Threads: any; no state.

#include <cstddef>
#include <filesystem>
#include <string>
#include <variant>

namespace foundation {

enum class BoundedReadFailure { cannotRead, tooLarge };

std::variant<std::string, BoundedReadFailure> readBounded(const std::filesystem::path& path,
                                                          std::size_t maximumLength);

}  // namespace foundation
