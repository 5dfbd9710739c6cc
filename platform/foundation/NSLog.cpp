#include "foundation/NSLog.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <string>

namespace foundation {

namespace {

// The length of a UTF-8 sequence at the start of `text` that encodes a C1
// control (U+0080 to U+009F) or a bidirectional embedding, override or
// isolate (U+202A to U+202E, U+2066 to U+2069), or 0. A terminal acts on the
// former and reorders the line around the latter, so a text from outside
// could disguise what a line says.
size_t invisibleControlLength(std::string_view text) {
  const auto byte = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
  if (byte(0) == 0xC2 && byte(1) >= 0x80 && byte(1) <= 0x9F) return 2;
  if (byte(0) == 0xE2 && byte(1) == 0x80 && byte(2) >= 0xAA && byte(2) <= 0xAE) return 3;
  if (byte(0) == 0xE2 && byte(1) == 0x81 && byte(2) >= 0xA6 && byte(2) <= 0xA9) return 3;
  return 0;
}

// The code point of a two- or three-byte UTF-8 sequence.
unsigned codePoint(std::string_view sequence) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(sequence[i]); };
  if (sequence.size() == 2) return (byte(0) & 0x1Fu) << 6 | (byte(1) & 0x3Fu);
  return (byte(0) & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu);
}

std::string escapeControlCharacters(std::string_view message) {
  std::string line;
  line.reserve(message.size() + 1);
  for (size_t i = 0; i < message.size();) {
    const unsigned char c = static_cast<unsigned char>(message[i]);
    if (const size_t length = invisibleControlLength(message.substr(i))) {
      char escape[16];
      std::snprintf(escape, sizeof escape, "\\u%04x", codePoint(message.substr(i, length)));
      line += escape;
      i += length;
      continue;
    }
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
    ++i;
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
