#pragma once

// The text of one page with the place of every character's glyph, read once
// from poppler's text output and then kept: a selection walks the kept
// characters and never reads the page again.
//
// Contract:
// - The characters come in poppler's reading order (a block of text, such
//   as a column, before the next one), each with the centre of its glyph box
//   in page space (see pdf/PDFPage.h) and the word it belongs to.
// - What a glyph holds is kept whole (pdf/GlyphTextOutput.h): a ligature's
//   characters in the order it gives them, a mark drawn after a glyph with
//   it; reading order moves glyphs, never the characters inside one.
// - The first 500,000 glyphs of a page are kept, but for the tiniest:
//   poppler drops a page's characters past the first 50,000 whose advance is
//   under 3 units of its output, so the page is read at 16 times its
//   resolution in points, where only an advance under 3/16 of a point counts
//   as such.
// - `textInRect` answers the characters whose glyph centre lies inside the
//   rectangle (edges included), as UTF-8: the characters of one word run
//   together; a line is the words of which one's band across the direction
//   their text runs (sideways on a turned page too) holds the other's centre
//   (a superscript, a subscript or smaller type joins the line it stands
//   in), whichever of poppler's blocks they are in (cells of a table row,
//   words far apart, columns whose lines stand level), its words in the
//   order they stand along it and separated by one space where the page has
//   a gap between them (as it has where words lie between them unselected);
//   lines come in the
//   order poppler's reading order first meets them, each after a line feed.
//   Each line is given in reading order
//   (pdf/LogicalOrder.h): right-to-left text as it is read, not as its
//   glyphs stand; a line whose direction its glyphs leave open takes that of
//   most of the page's letters. A code point that is no Unicode scalar value
//   reads as U+FFFD. Nothing selected gives an empty text.
// Threads: building reads the page through poppler, whose objects belong to
// the main thread; a built layout is a plain value.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Geometry.h"
#include "pdf/LogicalOrder.h"

class Page;

namespace pdf {

class PageTextLayout {
 public:
  // Reads the text of `page`, whose displayed height (after its rotation) is
  // `displayedHeight` points.
  PageTextLayout(Page& page, double displayedHeight);

  std::string textInRect(const foundation::CGRect& rect) const;

 private:
  // A word's box seen along the direction its text runs (poppler's rotation
  // of the word on the displayed page: 0 rightwards, 1 downwards, 2
  // leftwards, 3 upwards): where the word starts and ends along its line,
  // and the band across the line that it fills.
  struct WordExtent {
    int rotation = 0;
    double start = 0;
    double end = 0;
    double bandLow = 0;
    double bandHigh = 0;
  };

  // A glyph and what it holds: one character, or several (a ligature, a
  // letter with its marks), at `textStart` in `text_`.
  struct Glyph {
    foundation::CGPoint centre;
    std::uint32_t textStart = 0;
    std::uint32_t textLength = 0;
    std::size_t word = 0;
  };

  std::vector<WordExtent> words_;
  std::vector<Glyph> glyphs_;
  std::u16string text_;
  // The direction of most of the page's letters.
  TextDirection direction_ = TextDirection::leftToRight;
};

}  // namespace pdf
