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

std::u16string logicalOrder(std::u16string_view visualLine, const std::vector<std::size_t>& glyphStarts,
                            TextDirection whenUnclear) {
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
  // Text laid out by the standard algorithm, read back by its inverse; digits
  // count as left-to-right letters, so that a number stays after the word it
  // follows, and a number of several digits keeps them in their order.
  ubidi_setReorderingMode(bidi.get(), UBIDI_REORDER_INVERSE_NUMBERS_AS_L);
  UErrorCode status = U_ZERO_ERROR;
  const UBiDiLevel level = line == TextDirection::rightToLeft ? 1 : 0;
  ubidi_setPara(bidi.get(), visualLine.data(), length, level, nullptr, &status);
  if (U_FAILURE(status) || ubidi_getDirection(bidi.get()) == UBIDI_LTR) return std::u16string(visualLine);

  // Which glyph each character belongs to.
  std::vector<size_t> glyphOf(visualLine.size(), 0);
  for (size_t glyph = 0; glyph < glyphStarts.size(); ++glyph) {
    const size_t end = glyph + 1 < glyphStarts.size() ? glyphStarts[glyph + 1] : visualLine.size();
    for (size_t index = glyphStarts[glyph]; index < end && index < visualLine.size(); ++index) glyphOf[index] = glyph;
  }
  // Without options the reordering keeps the text's length: `order[i]` is the
  // character of the line that comes i-th when it is read. A glyph's
  // characters stay together in it, reversed in a right-to-left run; the
  // glyph is written whole where the first of them comes.
  std::vector<int32_t> order(visualLine.size());
  ubidi_getVisualMap(bidi.get(), order.data(), &status);
  if (U_FAILURE(status)) return std::u16string(visualLine);
  std::u16string logical;
  logical.reserve(visualLine.size());
  std::vector<bool> written(glyphStarts.size(), false);
  for (const int32_t index : order) {
    if (index < 0 || index >= length) continue;
    const size_t glyph = glyphOf[static_cast<size_t>(index)];
    if (glyph >= written.size()) {
      logical.push_back(visualLine[static_cast<size_t>(index)]);
      continue;
    }
    if (written[glyph]) continue;
    written[glyph] = true;
    const size_t end = glyph + 1 < glyphStarts.size() ? glyphStarts[glyph + 1] : visualLine.size();
    logical.append(visualLine.substr(glyphStarts[glyph], end - glyphStarts[glyph]));
  }
  return logical;
}

}  // namespace pdf
