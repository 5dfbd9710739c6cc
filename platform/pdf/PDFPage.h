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
//   inside the rectangle (edges included); text outside the crop box is never
//   selected. The selection's text is described in pdf/PageTextLayout.h:
//   lines in poppler's reading order of blocks, a line being the words that
//   stand level whatever their blocks, words of a line separated by a space
//   where the page shows a gap, lines by line feeds, each line in reading
//   order (right-to-left text as it is read). A rectangle over no text gives a
//   selection whose text is empty.
// - The page's text is read on the first selection and kept for the page's
//   lifetime, which is its document's: later selections only look it up.
//   When the document's file was written to since it was opened (see
//   pdf/PDFDocument.h), a selection that would read the text answers empty
//   instead, and the text is not kept; text read before stays.
// - A page is made and owned by its document (pdf/PDFDocument.h).
// Threads: main thread only, like the document.

#include <memory>

#include "foundation/Geometry.h"

class Page;

namespace pdf {

class PDFDocument;
class PageTextLayout;
class PDFSelection;

class PDFPage {
 public:
  // `page` is poppler's page, owned by `document`, which owns this page.
  PDFPage(int index, Page& page, const PDFDocument& document);
  ~PDFPage();

  int index() const { return index_; }
  // The displayed page, in the coordinates above.
  foundation::CGRect bounds() const;
  // The selection, or empty when the page's text cannot be read.
  std::shared_ptr<PDFSelection> selectionForRect(foundation::CGRect rect) const;

  PDFPage(const PDFPage&) = delete;
  PDFPage& operator=(const PDFPage&) = delete;

 private:
  int index_;
  Page& page_;
  const PDFDocument& document_;
  // Read on the first selection.
  mutable std::unique_ptr<PageTextLayout> layout_;
};

}  // namespace pdf
