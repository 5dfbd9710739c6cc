#include "pdf/LogicalOrder.h"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <cstdint>
#include <limits>
#include <memory>

namespace pdf {

namespace {

// The direction of the first strong character met from the line's left end
// (`fromLeft`) or from its right end.
std::optional<TextDirection> endDirection(std::u16string_view line, bool fromLeft) {
  const auto length = static_cast<int32_t>(line.size());
  int32_t index = fromLeft ? 0 : length;
  while (fromLeft ? index < length : index > 0) {
    UChar32 character = 0;
    if (fromLeft) {
      U16_NEXT(line.data(), index, length, character);
    } else {
      U16_PREV(line.data(), 0, index, character);
    }
    if (const auto direction = strongDirection(static_cast<char32_t>(character))) return direction;
  }
  return std::nullopt;
}

}  // namespace

std::optional<TextDirection> strongDirection(char32_t character) {
  switch (u_charDirection(static_cast<UChar32>(character))) {
    case U_LEFT_TO_RIGHT:
      return TextDirection::leftToRight;
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC:
      return TextDirection::rightToLeft;
    default:
      return std::nullopt;
  }
}

std::u16string logicalOrder(std::u16string_view visualLine, TextDirection whenUnclear) {
  if (visualLine.empty() || visualLine.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    return std::u16string(visualLine);
  }
  const auto left = endDirection(visualLine, true);
  const auto right = endDirection(visualLine, false);
  if (!left) return std::u16string(visualLine);
  const TextDirection line = left == right ? *left : whenUnclear;

  const auto length = static_cast<int32_t>(visualLine.size());
  std::unique_ptr<UBiDi, decltype(&ubidi_close)> bidi(ubidi_open(), ubidi_close);
  if (!bidi) return std::u16string(visualLine);
  // Text laid out by the standard algorithm, read back by its inverse.
  ubidi_setReorderingMode(bidi.get(), UBIDI_REORDER_INVERSE_LIKE_DIRECT);
  UErrorCode status = U_ZERO_ERROR;
  const UBiDiLevel level = line == TextDirection::rightToLeft ? 1 : 0;
  ubidi_setPara(bidi.get(), visualLine.data(), length, level, nullptr, &status);
  if (U_FAILURE(status) || ubidi_getDirection(bidi.get()) == UBIDI_LTR) return std::u16string(visualLine);

  // Without options nothing is inserted or removed: the text keeps its length.
  std::u16string logical(visualLine.size(), u'\0');
  const int32_t written = ubidi_writeReordered(bidi.get(), logical.data(), length, 0, &status);
  if (U_FAILURE(status) || written != length) return std::u16string(visualLine);
  return logical;
}

}  // namespace pdf
