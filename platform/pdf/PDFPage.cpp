/*
 * Answers the page's displayed size and its selected text from poppler's page. The text layout is
 * built on the first selection only when the document's file is unchanged both before and after
 * reading, and is then reused by every later selection.
 */
#include "pdf/PDFPage.h"

#include <Page.h>

#include "foundation/ThreadCheck.h"
#include "pdf/PDFDocument.h"
#include "pdf/PDFSelection.h"
#include "pdf/PageTextLayout.h"

namespace pdf {

PDFPage::PDFPage(int index, Page& page, const PDFDocument& document)
    : index_(index), page_(page), document_(document) {}

PDFPage::~PDFPage() = default;

foundation::CGRect PDFPage::bounds() const {
  foundation::assertOnMainThread();
  const double width = page_.getCropWidth();
  const double height = page_.getCropHeight();
  // poppler keeps the rotation as 0, 90, 180 or 270.
  const bool turned = page_.getRotate() == 90 || page_.getRotate() == 270;
  // A 612 by 792 crop box turned 90 degrees gives bounds 792 wide and 612 high.
  return {{0, 0}, turned ? foundation::CGSize{height, width} : foundation::CGSize{width, height}};
}

std::shared_ptr<PDFSelection> PDFPage::selectionForRect(foundation::CGRect rect) const {
  foundation::assertOnMainThread();
  if (!layout_) {
    if (!document_.fileUnchanged()) return nullptr;
    // The displayed height turns poppler's downward y into the page's upward y.
    auto layout = std::make_unique<PageTextLayout>(page_, bounds().size.height);
    // Text read while the file changed may be another document's.
    if (!document_.fileUnchanged()) return nullptr;
    layout_ = std::move(layout);
  }
  return std::make_shared<PDFSelection>(layout_->textInRect(rect));
}

}  // namespace pdf
