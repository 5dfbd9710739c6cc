#include "pdf/PDFPage.h"

#include <poppler-page.h>

#include "foundation/ThreadCheck.h"
#include "pdf/PDFDocument.h"
#include "pdf/PDFSelection.h"

namespace pdf {

namespace {

using foundation::CGRect;
using foundation::CGSize;

// The page as displayed: its crop box, turned by its rotation.
CGSize displayedSize(const poppler::page& page) {
  const auto crop = page.page_rect(poppler::crop_box);
  const bool turned = page.orientation() == poppler::page::landscape || page.orientation() == poppler::page::seascape;
  return turned ? CGSize{crop.height(), crop.width()} : CGSize{crop.width(), crop.height()};
}

// poppler's text boxes measure the page as displayed from its top left
// corner, y downwards; page space measures it from the lower left, y upwards.
CGRect toPageSpace(const poppler::rectf& box, double pageHeight) {
  return {{box.x(), pageHeight - box.y() - box.height()}, {box.width(), box.height()}};
}

bool containsCentre(const CGRect& rect, const CGRect& glyph) {
  const double x = glyph.origin.x + glyph.size.width / 2;
  const double y = glyph.origin.y + glyph.size.height / 2;
  return x >= rect.origin.x && x <= rect.origin.x + rect.size.width && y >= rect.origin.y &&
         y <= rect.origin.y + rect.size.height;
}

// A word's box seen along the direction its text runs, which poppler gives as
// the word's rotation on the displayed page (0 rightwards, 1 downwards, 2
// leftwards, 3 upwards): where the word starts and ends along its line, and
// the band across the line that it fills.
struct LineExtent {
  int rotation = 0;
  double start = 0;
  double end = 0;
  double bandLow = 0;
  double bandHigh = 0;
};

LineExtent lineExtent(const poppler::rectf& box, int rotation) {
  switch (rotation) {
    case 1:
      return {1, box.top(), box.bottom(), box.left(), box.right()};
    case 2:
      return {2, -box.right(), -box.left(), box.top(), box.bottom()};
    case 3:
      return {3, -box.bottom(), -box.top(), box.left(), box.right()};
    default:
      return {0, box.left(), box.right(), box.top(), box.bottom()};
  }
}

bool onOneLine(const LineExtent& a, const LineExtent& b) {
  const double centre = (b.bandLow + b.bandHigh) / 2;
  return a.rotation == b.rotation && centre >= a.bandLow && centre <= a.bandHigh;
}

// Two words of a line with visible space between them, though the text has no
// space character there (separate runs of text).
bool apart(const LineExtent& before, const LineExtent& after) {
  return after.start - before.end > 0.1 * (after.bandHigh - after.bandLow);
}

bool isHighSurrogate(unsigned short unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

}  // namespace

PDFPage::PDFPage(std::shared_ptr<const PDFDocument> document, int index, std::unique_ptr<poppler::page> page)
    : document_(std::move(document)), index_(index), page_(std::move(page)) {}

PDFPage::~PDFPage() = default;

CGRect PDFPage::bounds() const {
  foundation::assertOnMainThread();
  return {{0, 0}, displayedSize(*page_)};
}

std::shared_ptr<PDFSelection> PDFPage::selectionForRect(CGRect rect) const {
  foundation::assertOnMainThread();
  const double pageHeight = displayedSize(*page_).height;
  poppler::ustring selected;
  // The word that held the last selected character, to tell which separator
  // the next one needs.
  bool haveLastWord = false;
  LineExtent lastWord;
  size_t lastWordIndex = 0;
  bool lastWordSpaced = false;

  const auto words = page_->text_list();
  for (size_t index = 0; index < words.size(); ++index) {
    const auto& word = words[index];
    const LineExtent wordExtent = lineExtent(word.bbox(), word.rotation());
    const poppler::ustring text = word.text();
    bool firstInWord = true;
    // Glyph boxes are counted in characters; a character beyond the BMP takes
    // two UTF-16 units of the text.
    size_t glyph = 0;
    for (size_t unit = 0; unit < text.size(); ++glyph) {
      const size_t length = isHighSurrogate(text[unit]) && unit + 1 < text.size() ? 2 : 1;
      const poppler::rectf glyphBox = word.char_bbox(glyph);
      const bool hasGlyphBox = glyphBox.width() > 0 || glyphBox.height() > 0;
      if (containsCentre(rect, toPageSpace(hasGlyphBox ? glyphBox : word.bbox(), pageHeight))) {
        if (firstInWord && haveLastWord) {
          if (!onOneLine(lastWord, wordExtent)) {
            selected.push_back(u'\n');
          } else if (lastWordSpaced || index != lastWordIndex + 1 || apart(lastWord, wordExtent)) {
            selected.push_back(u' ');
          }
        }
        selected.append(text, unit, length);
        firstInWord = false;
        haveLastWord = true;
        lastWord = wordExtent;
        lastWordIndex = index;
        lastWordSpaced = word.has_space_after();
      }
      unit += length;
    }
  }

  const auto utf8 = selected.to_utf8();
  return std::make_shared<PDFSelection>(std::string(utf8.begin(), utf8.end()));
}

}  // namespace pdf
