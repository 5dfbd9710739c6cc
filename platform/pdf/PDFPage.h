#pragma once

// A page of a PDF document, as PDFKit's PDFPage: its bounds and the text
// selected by a rectangle.
//
// Contract:
// - Coordinates are those of the page as displayed: its crop box (the media
//   box when it has none), turned by its rotation (/Rotate 90, 180 or 270,
//   clockwise); points, origin at the lower left corner of that displayed
//   page, y growing upwards. A page whose boxes do not start at 0,0 is
//   measured from the displayed corner all the same. `bounds` is that
//   displayed page: origin 0,0, its width and height after the rotation.
// - `selectionForRect` selects every character whose glyph box has its centre
//   inside the rectangle (edges included), from poppler's text boxes; text
//   outside the crop box is never selected. The selection's text lists the
//   selected characters in poppler's reading order (a block of text, such as
//   a column, before the next one): the characters of one word run together,
//   words of one line (along the direction its text runs, sideways on a
//   turned page too) are separated by one space where the page has a gap
//   between them, and a new line starts with a line feed. A rectangle over no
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
  // The displayed page, in the coordinates above.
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
