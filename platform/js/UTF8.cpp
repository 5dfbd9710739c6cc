#include "js/UTF8.h"

#include <unicode/ustring.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace js {

namespace {

constexpr UChar32 kReplacementCharacter = 0xFFFD;

// ICU takes lengths as int32_t: longer texts go through it in pieces this
// long at most (a UTF-16 piece grows to at most three times its length).
constexpr std::size_t kUTF8PieceLength = std::size_t{1} << 30;
constexpr std::size_t kUTF16PieceLength = std::size_t{1} << 28;

bool isContinuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

bool isASCIIUnits(std::u16string_view text) {
  char16_t any = 0;
  for (const char16_t unit : text) any |= unit;
  return any < 0x80;
}

// Where UTF-16 may be cut at or before `position` without parting a
// surrogate pair.
std::size_t utf16CutAtOrBefore(std::u16string_view utf16, std::size_t position) {
  const bool lowSurrogateNext = position < utf16.size() && (utf16[position] & 0xFC00) == 0xDC00;
  const bool highSurrogateBefore = position > 0 && (utf16[position - 1] & 0xFC00) == 0xD800;
  return lowSurrogateNext && highSurrogateBefore ? position - 1 : position;
}

// ICU's conversion of `text`, through it in pieces of at most `pieceLength`
// cut where `cutAt` allows, each piece making at most `growth` output units
// for each of its own.
template <class Output, class Input, class Cut, class Convert>
Output convertInPieces(Input text, std::size_t pieceLength, std::size_t growth, Cut cutAt, Convert convert) {
  Output out(text.size() * growth, '\0');
  std::size_t written = 0;
  while (!text.empty()) {
    const std::size_t cut = text.size() <= pieceLength ? text.size() : cutAt(text, pieceLength);
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    convert(out.data() + written, static_cast<int32_t>(cut * growth), &length, text.data(), static_cast<int32_t>(cut),
            kReplacementCharacter, nullptr, &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return {};
    written += static_cast<std::size_t>(length);
    text.remove_prefix(cut);
  }
  out.resize(written);
  return out;
}

}  // namespace

bool isASCII(std::string_view text) {
  // Eight bytes at a time: bodies of hundreds of megabytes pass through here.
  std::uint64_t any = 0;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    any |= word;
  }
  for (; i < text.size(); ++i) any |= static_cast<unsigned char>(text[i]);
  return (any & 0x8080808080808080ULL) == 0;
}

std::size_t utf8CutAtOrBefore(std::string_view utf8, std::size_t position) {
  position = std::min(position, utf8.size());
  // Nothing continues across a byte that is not a continuation byte.
  if (position < utf8.size() && !isContinuation(utf8[position])) return position;
  // A continuation byte, or the unknown byte after the end, may belong to a
  // sequence whose lead byte is at most three bytes back.
  for (std::size_t back = 1; back <= 3 && back <= position; ++back) {
    const auto byte = static_cast<unsigned char>(utf8[position - back]);
    if (!isContinuation(static_cast<char>(byte))) return byte >= 0xC0 ? position - back : position;
  }
  return position;
}

std::u16string utf16FromUTF8(std::string_view utf8) {
  if (isASCII(utf8)) return std::u16string(utf8.begin(), utf8.end());
  // A byte makes at most one unit.
  return convertInPieces<std::u16string>(utf8, kUTF8PieceLength, 1, &utf8CutAtOrBefore, &u_strFromUTF8WithSub);
}

std::string utf8FromUTF16(std::u16string_view utf16) {
  if (isASCIIUnits(utf16)) return std::string(utf16.begin(), utf16.end());
  // A unit makes at most three bytes.
  return convertInPieces<std::string>(utf16, kUTF16PieceLength, 3, &utf16CutAtOrBefore, &u_strToUTF8WithSub);
}

std::string wellFormedUTF8(std::string_view utf8) {
  return utf8FromUTF16(utf16FromUTF8(utf8));
}

}  // namespace js
