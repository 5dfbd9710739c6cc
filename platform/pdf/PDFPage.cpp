#include "pdf/PDFPage.h"

#include <poppler-page.h>

#include "pdf/PDFDocument.h"
#include "pdf/PDFSelection.h"

namespace pdf {

namespace {

using foundation::CGRect;

// poppler measures from the top left corner of the crop box, y downwards.
CGRect toPageSpace(const poppler::rectf& box, const poppler::rectf& cropBox) {
  return {{cropBox.x() + box.x(), cropBox.y() + cropBox.height() - box.y() - box.height()},
          {box.width(), box.height()}};
}

bool containsCentre(const CGRect& rect, const CGRect& glyph) {
  const double x = glyph.origin.x + glyph.size.width / 2;
  const double y = glyph.origin.y + glyph.size.height / 2;
  return x >= rect.origin.x && x <= rect.origin.x + rect.size.width && y >= rect.origin.y &&
         y <= rect.origin.y + rect.size.height;
}

bool onOneLine(const CGRect& a, const CGRect& b) {
  const double centre = b.origin.y + b.size.height / 2;
  return centre >= a.origin.y && centre <= a.origin.y + a.size.height;
}

// Two words of a line with visible space between them, though the text has no
// space character there (separate runs of text).
bool apart(const CGRect& left, const CGRect& right) {
  return right.origin.x - (left.origin.x + left.size.width) > 0.1 * right.size.height;
}

bool isHighSurrogate(unsigned short unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

}  // namespace

PDFPage::PDFPage(std::shared_ptr<const PDFDocument> document, int index, std::unique_ptr<poppler::page> page)
    : document_(std::move(document)), index_(index), page_(std::move(page)) {}

PDFPage::~PDFPage() = default;

CGRect PDFPage::bounds() const {
  const auto box = page_->page_rect(poppler::media_box);
  return {{box.x(), box.y()}, {box.width(), box.height()}};
}

std::shared_ptr<PDFSelection> PDFPage::selectionForRect(CGRect rect) const {
  const auto cropBox = page_->page_rect(poppler::crop_box);
  poppler::ustring selected;
  // The word that held the last selected character, to tell which separator
  // the next one needs.
  bool haveLastWord = false;
  CGRect lastWord;
  size_t lastWordIndex = 0;
  bool lastWordSpaced = false;

  const auto words = page_->text_list();
  for (size_t index = 0; index < words.size(); ++index) {
    const auto& word = words[index];
    const CGRect wordBox = toPageSpace(word.bbox(), cropBox);
    const poppler::ustring text = word.text();
    bool firstInWord = true;
    // Glyph boxes are counted in characters; a character beyond the BMP takes
    // two UTF-16 units of the text.
    size_t glyph = 0;
    for (size_t unit = 0; unit < text.size(); ++glyph) {
      const size_t length = isHighSurrogate(text[unit]) && unit + 1 < text.size() ? 2 : 1;
      const poppler::rectf glyphBox = word.char_bbox(glyph);
      const CGRect box = glyphBox.width() > 0 || glyphBox.height() > 0 ? toPageSpace(glyphBox, cropBox) : wordBox;
      if (containsCentre(rect, box)) {
        if (firstInWord && haveLastWord) {
          if (!onOneLine(lastWord, wordBox)) {
            selected.push_back(u'\n');
          } else if (lastWordSpaced || index != lastWordIndex + 1 || apart(lastWord, wordBox)) {
            selected.push_back(u' ');
          }
        }
        selected.append(text, unit, length);
        firstInWord = false;
        haveLastWord = true;
        lastWord = wordBox;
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
