#pragma once

// ASCII lower-casing for job ids and file extensions, which are compared
// case-insensitively.
// Threads: any; a pure function.

#include <algorithm>
#include <cctype>
#include <string>

namespace quorin::videoeditor {

inline std::string lowercased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace quorin::videoeditor
