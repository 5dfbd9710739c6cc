/*
 * Turns a header value's bytes into UTF-16 in one pass, decoding each well-formed UTF-8 sequence
 * and widening every other byte on its own.
 */
#include "transfer/HeaderFieldText.h"

#include <cstddef>
#include <cstdint>

#include "foundation/UTF8Sequence.h"

namespace transfer {

std::u16string headerFieldText(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const auto lead = static_cast<std::uint8_t>(bytes[at]);
    const std::size_t length = foundation::wellFormedUTF8Length(bytes.substr(at));
    if (length <= 1) {
      // ASCII, or a byte that starts no well-formed sequence: the character
      // of the same number.
      text.push_back(static_cast<char16_t>(lead));
      ++at;
      continue;
    }
    // The lead byte keeps its low 7 - length bits: "é" (C3 A9) gives 0xC3 & 0x1F = 3, then (3 <<
    // 6) | 0x29 = 0xE9.
    char32_t codePoint = lead & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) codePoint = (codePoint << 6) | (bytes[at + i] & 0x3F);
    if (codePoint < 0x10000) {
      text.push_back(static_cast<char16_t>(codePoint));
    } else {
      // Past the BMP a surrogate pair: U+1F600 becomes D83D DE00.
      codePoint -= 0x10000;
      text.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
      text.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
    }
    at += length;
  }
  return text;
}

}  // namespace transfer
