#include "foundation/NSLog.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <string>

namespace foundation {

namespace {

std::string escapeControlCharacters(std::string_view message) {
  std::string line;
  line.reserve(message.size() + 1);
  for (unsigned char c : message) {
    if (c == '\n') {
      line += "\\n";
    } else if (c == '\r') {
      line += "\\r";
    } else if (c == '\t') {
      line += "\\t";
    } else if (c < 0x20 || c == 0x7f) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02x", c);
      line += escape;
    } else {
      line += static_cast<char>(c);
    }
  }
  return line;
}

}  // namespace

void NSLog(std::string_view message) {
  const std::string line = escapeControlCharacters(message) + '\n';
  static std::mutex writing;
  std::lock_guard lock(writing);
  size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace foundation
