#include "foundation/EscapedText.h"

#include <cstdio>

#include "foundation/UTF8Sequence.h"

namespace foundation {

namespace {

constexpr std::string_view kCutMark = "\xE2\x80\xA6";  // …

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

bool isContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

}  // namespace

std::string escapeControlCharacters(std::string_view text) {
  std::string line;
  line.reserve(text.size() + 1);
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (const size_t length = invisibleControlLength(text.substr(i))) {
      char escape[16];
      std::snprintf(escape, sizeof escape, "\\u%04x", codePoint(text.substr(i, length)));
      line += escape;
      i += length;
      continue;
    }
    const size_t length = wellFormedUTF8Length(text.substr(i));
    if (length > 1) {
      line.append(text.substr(i, length));
      i += length;
      continue;
    }
    if (c == '\n') {
      line += "\\n";
    } else if (c == '\r') {
      line += "\\r";
    } else if (c == '\t') {
      line += "\\t";
    } else if (c < 0x20 || c == 0x7f || length == 0) {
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

std::string echoedText(std::string_view text) {
  if (text.size() <= kEchoedTextLimit) return escapeControlCharacters(text);
  // A UTF-8 sequence is at most four bytes: step back over at most three
  // continuation bytes to the start of the one the limit falls into.
  size_t cut = kEchoedTextLimit;
  for (int step = 0; step < 3 && cut > 0 && isContinuationByte(text[cut]); ++step) --cut;
  return escapeControlCharacters(text.substr(0, cut)) + std::string(kCutMark);
}

}  // namespace foundation
