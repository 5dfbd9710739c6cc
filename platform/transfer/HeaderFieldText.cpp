#include "transfer/HeaderFieldText.h"

#include <cstddef>
#include <cstdint>

namespace transfer {

namespace {

// The length of the well-formed UTF-8 sequence at the start of `bytes` and
// its code point, or 0 when none starts there (the well-formed byte
// sequences of the Unicode standard: no overlong form, no surrogate, nothing
// past U+10FFFF).
std::size_t wellFormedSequence(std::string_view bytes, char32_t& codePoint) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  const std::uint8_t lead = byte(0);
  std::size_t length = 0;
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (bytes.size() < length) return 0;
  char32_t value = lead & (0xFF >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) {
    const std::uint8_t next = byte(i);
    if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return 0;
    value = (value << 6) | (next & 0x3F);
  }
  codePoint = value;
  return length;
}

}  // namespace

std::u16string headerFieldText(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const auto byte = static_cast<std::uint8_t>(bytes[at]);
    char32_t codePoint = 0;
    const std::size_t length = byte < 0x80 ? 0 : wellFormedSequence(bytes.substr(at), codePoint);
    if (length == 0) {
      // ASCII, or a byte that starts no well-formed sequence: the character
      // of the same number.
      text.push_back(static_cast<char16_t>(byte));
      ++at;
      continue;
    }
    if (codePoint < 0x10000) {
      text.push_back(static_cast<char16_t>(codePoint));
    } else {
      codePoint -= 0x10000;
      text.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
      text.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
    }
    at += length;
  }
  return text;
}

}  // namespace transfer
