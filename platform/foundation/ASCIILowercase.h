#pragma once

// ASCII lower-casing, for the texts that compare without regard to case:
// URL schemes, file extensions, job ids, option value names. Bytes outside
// A-Z, UTF-8 included, are kept as they are.
// Threads: any; a pure function.

#include <algorithm>
#include <cctype>
#include <string>

namespace foundation {

inline std::string asciiLowercased(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace foundation
