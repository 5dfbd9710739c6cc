#pragma once

// A page of a PDF document, as PDFKit's PDFPage: its bounds and the text
// selected by a rectangle.
//
// Contract:
// - Coordinates are PDF page space: points, origin at the lower left corner of
//   the page's media box, y growing upwards (as PDFKit has them).
// - `selectionForRect` selects every character whose glyph box has its centre
//   inside the rectangle (edges included), from poppler's text boxes. The
//   selection's text lists the selected characters in poppler's reading order
//   (a block of text, such as a column, before the next one): the
//   characters of one word run together, words of one line are separated by
//   one space where the page has a gap between them, and a new line starts
//   with a line feed. A rectangle over no
//   text gives a selection whose text is empty.
// - Pages keep their document alive.
// Threads: main thread only, like the document.

#include <memory>
#include <vector>

#include "foundation/Geometry.h"

namespace poppler {
class page;
}

namespace pdf {

class PDFDocument;
class PDFSelection;

class PDFPage {
 public:
  PDFPage(std::shared_ptr<const PDFDocument> document, int index, std::unique_ptr<poppler::page> page);
  ~PDFPage();

  int index() const { return index_; }
  // The media box.
  foundation::CGRect bounds() const;
  std::shared_ptr<PDFSelection> selectionForRect(foundation::CGRect rect) const;

  PDFPage(const PDFPage&) = delete;
  PDFPage& operator=(const PDFPage&) = delete;

 private:
  std::shared_ptr<const PDFDocument> document_;
  int index_;
  std::unique_ptr<poppler::page> page_;
};

}  // namespace pdf
