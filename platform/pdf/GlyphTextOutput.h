#pragma once

// poppler's text output of a page, with what each glyph holds kept whole.
//
// poppler gives every character of a glyph a box of its own and lays out
// combining marks as glyphs of their own, which its line finding then puts
// apart from their base when they are raised or lowered (Arabic harakat) or
// which reordering moves away from it. This output hands poppler one
// stand-in character for each glyph, a code point of the supplementary
// private use planes, and keeps the glyph's text beside it: the characters
// of a ligature in the order the glyph gives them (lam-alef), and the marks
// drawn right after a glyph, which are its own, appended to it. A span of
// glyphs that the producer labelled with their text (/ActualText, as cairo
// does for a ligature) counts as one glyph holding that text, when the text
// is one word.
//
// Contract:
// - After the page is displayed, `glyphText(c)` answers the text of a
//   character `c` of poppler's words: the glyph's characters for a stand-in,
//   `c` itself for any other (spaces, and every glyph once the stand-ins
//   are used up).
// - Presentation forms (Arabic, Hebrew, Latin ligatures) are given as the
//   letters they stand for, as poppler's own output gives them.
// - At most `maxGlyphs` glyphs of a page reach poppler's text; the rest are
//   dropped, so that neither poppler's layout nor ours grows past a bound
//   whatever the page holds.
// Threads: one thread at a time, like the poppler page it reads.

#include <TextOutputDev.h>

#include <cstddef>
#include <string>
#include <vector>

namespace pdf {

class GlyphTextOutput : public TextOutputDev {
 public:
  explicit GlyphTextOutput(std::size_t maxGlyphs);

  // The text of a character of poppler's words (see above).
  std::u16string glyphText(char32_t character) const;
  // Whether glyphs were dropped for the bound.
  bool truncated() const { return truncated_; }

  void startPage(int pageNum, GfxState* state, XRef* xref) override;
  void beginActualText(GfxState* state, const GooString* spanText) override;
  void endActualText(GfxState* state) override;
  void drawChar(GfxState* state, double x, double y, double dx, double dy, double originX, double originY,
                CharCode code, int nBytes, const Unicode* u, int uLen) override;

 private:
  std::size_t maxGlyphs_;
  std::size_t glyphs_ = 0;
  bool truncated_ = false;
  // The text of each stand-in, by its number.
  std::vector<std::u16string> clusters_;
  // Whether the last glyph drawn was given a stand-in, the last of
  // `clusters_`, which a mark drawn next joins.
  bool lastIsCluster_ = false;
  // Inside a span whose text the producer gave (/ActualText).
  bool inActualText_ = false;
};

}  // namespace pdf
