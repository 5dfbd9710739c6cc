#include "pdf/PageTextLayout.h"

#include <Page.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <utility>

#include "pdf/GlyphTextOutput.h"

namespace pdf {

namespace {

using foundation::CGPoint;
using foundation::CGRect;

// How many times finer than a point the page is read: poppler keeps at most
// 50,000 characters of a page whose advance is under 3 units of its output.
constexpr double kScale = 16;

// The glyphs of a page that are kept: a whole page of ordinary text is
// 100,000 glyphs, and a page past this bound costs poppler about 350 bytes and
// a few microseconds a glyph.
constexpr std::size_t kMaxGlyphs = 500'000;

// A box of poppler's output, in points: the page as displayed, measured from
// its top left corner, y downwards.
struct Box {
  double xMin = 0;
  double yMin = 0;
  double xMax = 0;
  double yMax = 0;
};

Box wordBox(const TextWord& word) {
  Box box;
  word.getBBox(&box.xMin, &box.yMin, &box.xMax, &box.yMax);
  return {box.xMin / kScale, box.yMin / kScale, box.xMax / kScale, box.yMax / kScale};
}

Box charBox(const TextWord& word, int index) {
  Box box;
  word.getCharBBox(index, &box.xMin, &box.yMin, &box.xMax, &box.yMax);
  return {box.xMin / kScale, box.yMin / kScale, box.xMax / kScale, box.yMax / kScale};
}

bool containsPoint(const CGRect& rect, const CGPoint& point) {
  return point.x >= rect.origin.x && point.x <= rect.origin.x + rect.size.width && point.y >= rect.origin.y &&
         point.y <= rect.origin.y + rect.size.height;
}

// `text` holds Unicode scalar values only (see appendUTF16).
std::string toUTF8(const std::u16string& text) {
  if (text.empty() || text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max() / 3)) return {};
  std::string utf8(text.size() * 3, '\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8(utf8.data(), static_cast<int32_t>(utf8.size()), &length, text.data(),
              static_cast<int32_t>(text.size()), &status);
  if (U_FAILURE(status)) return {};
  utf8.resize(static_cast<size_t>(length));
  return utf8;
}

char32_t firstCharacter(const std::u16string& text) {
  if (text.empty()) return 0;
  UChar32 character = 0;
  std::int32_t index = 0;
  U16_NEXT(text.data(), index, static_cast<std::int32_t>(text.size()), character);
  return static_cast<char32_t>(character);
}

}  // namespace

PageTextLayout::PageTextLayout(Page& page, double displayedHeight) {
  GlyphTextOutput output(kMaxGlyphs);
  if (!output.isOk()) return;
  page.displaySlice(&output, 72 * kScale, 72 * kScale, 0, false, false, -1, -1, -1, -1, false);
  const std::unique_ptr<TextWordList> words = output.makeWordList();
  if (!words) return;

  // Letters running left to right less those running right to left.
  long balance = 0;
  for (int index = 0; index < words->getLength(); ++index) {
    const TextWord& word = *words->get(index);
    const Box box = wordBox(word);
    switch (word.getRotation()) {
      case 1:
        words_.push_back({1, box.yMin, box.yMax, box.xMin, box.xMax});
        break;
      case 2:
        words_.push_back({2, -box.xMax, -box.xMin, box.yMin, box.yMax});
        break;
      case 3:
        words_.push_back({3, -box.yMax, -box.yMin, box.xMin, box.xMax});
        break;
      default:
        words_.push_back({0, box.xMin, box.xMax, box.yMin, box.yMax});
        break;
    }
    for (int character = 0; character < word.getLength(); ++character) {
      const Box glyph = charBox(word, character);
      const std::u16string text = output.glyphText(*word.getChar(character));
      glyphs_.push_back({{(glyph.xMin + glyph.xMax) / 2, displayedHeight - (glyph.yMin + glyph.yMax) / 2},
                         static_cast<std::uint32_t>(text_.size()),
                         static_cast<std::uint32_t>(text.size()),
                         words_.size() - 1});
      text_ += text;
      if (const auto direction = strongDirection(firstCharacter(text))) {
        balance += direction == TextDirection::leftToRight ? 1 : -1;
      }
    }
  }
  direction_ = balance < 0 ? TextDirection::rightToLeft : TextDirection::leftToRight;
}

std::string PageTextLayout::textInRect(const CGRect& rect) const {
  // Two words on one line of text: the band of one holds the centre of the
  // other's, as it does for a raised or lowered glyph (a superscript, a
  // subscript, a footnote mark) or smaller type on the same baseline.
  const auto onOneLine = [](const WordExtent& a, const WordExtent& b) {
    const auto holdsCentre = [](const WordExtent& band, const WordExtent& word) {
      const double centre = (word.bandLow + word.bandHigh) / 2;
      return centre >= band.bandLow && centre <= band.bandHigh;
    };
    return a.rotation == b.rotation && (holdsCentre(a, b) || holdsCentre(b, a));
  };
  // Two words of a line with visible space between them, though the text has
  // no space character there (separate runs of text).
  const auto apart = [](const WordExtent& before, const WordExtent& after) {
    return after.start - before.end > 0.1 * (after.bandHigh - after.bandLow);
  };

  // The selected glyphs, line by line: a line is the words whose bands meet,
  // wherever poppler's blocks put them (cells of a table row, words far
  // apart). Lines come in the order poppler's reading order first meets them.
  // A word's selected glyphs, at [begin, end) of its line's glyphs.
  struct Run {
    std::size_t word = 0;
    std::size_t begin = 0;
    std::size_t end = 0;
  };
  struct Line {
    std::size_t firstWord = 0;
    std::vector<std::size_t> glyphs;
    std::vector<Run> runs;
  };
  std::vector<Line> lines;
  // The lines by their direction and the centre of their first word's band,
  // to find the line of a word that comes after other lines.
  std::multimap<std::pair<int, double>, std::size_t> linesByBand;
  // Half the widest band of a line so far: no line further from a word can
  // be its line.
  double reach = 0;
  const auto lineOf = [&](std::size_t word, std::size_t current) {
    const WordExtent& extent = words_[word];
    if (current < lines.size() && onOneLine(words_[lines[current].firstWord], extent)) return current;
    const double halfBand = (extent.bandHigh - extent.bandLow) / 2;
    const auto first = linesByBand.lower_bound({extent.rotation, extent.bandLow - reach});
    const auto last = linesByBand.upper_bound({extent.rotation, extent.bandHigh + reach});
    for (auto candidate = first; candidate != last; ++candidate) {
      if (onOneLine(words_[lines[candidate->second].firstWord], extent)) return candidate->second;
    }
    reach = std::max(reach, halfBand);
    lines.push_back({word, {}, {}});
    linesByBand.insert({{extent.rotation, (extent.bandLow + extent.bandHigh) / 2}, lines.size() - 1});
    return lines.size() - 1;
  };
  std::size_t current = lines.size();
  std::size_t lastWord = words_.size();
  for (std::size_t index = 0; index < glyphs_.size(); ++index) {
    const Glyph& glyph = glyphs_[index];
    if (!containsPoint(rect, glyph.centre)) continue;
    if (glyph.word != lastWord) {
      current = lineOf(glyph.word, current);
      lastWord = glyph.word;
      lines[current].runs.push_back({glyph.word, lines[current].glyphs.size(), lines[current].glyphs.size()});
    }
    lines[current].glyphs.push_back(index);
    ++lines[current].runs.back().end;
  }

  std::u16string selected;
  for (Line& line : lines) {
    // The words by where they stand along the line (poppler's order, but
    // for words of other blocks).
    const auto before = [&](const Run& a, const Run& b) {
      return std::pair(words_[a.word].start, a.word) < std::pair(words_[b.word].start, b.word);
    };
    if (!std::is_sorted(line.runs.begin(), line.runs.end(), before)) {
      std::stable_sort(line.runs.begin(), line.runs.end(), before);
    }
    // The line as its glyphs stand, and where each glyph starts in it.
    std::u16string visual;
    std::vector<std::size_t> glyphStarts;
    const Run* last = nullptr;
    for (const Run& run : line.runs) {
      // Words with a word between them unselected have its width between
      // them too.
      if (last && apart(words_[last->word], words_[run.word])) {
        glyphStarts.push_back(visual.size());
        visual.push_back(u' ');
      }
      for (std::size_t index = run.begin; index < run.end; ++index) {
        const Glyph& glyph = glyphs_[line.glyphs[index]];
        glyphStarts.push_back(visual.size());
        visual.append(text_, glyph.textStart, glyph.textLength);
      }
      last = &run;
    }
    if (&line != &lines.front()) selected.push_back(u'\n');
    selected += logicalOrder(visual, glyphStarts, direction_);
  }
  return toUTF8(selected);
}

}  // namespace pdf
