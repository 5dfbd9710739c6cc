#include "pdf/PDFView.h"

#include "foundation/NSNotificationCenter.h"
#include "foundation/ThreadCheck.h"

namespace pdf {

void PDFView::setDocument(std::shared_ptr<PDFDocument> document) {
  foundation::assertOnMainThread();
  document_ = std::move(document);
  clearSelection();
}

void PDFView::setCurrentSelection(std::shared_ptr<PDFSelection> selection) {
  foundation::assertOnMainThread();
  currentSelection_ = std::move(selection);
  postSelectionChanged();
}

void PDFView::clearSelection() {
  foundation::assertOnMainThread();
  if (!currentSelection_) return;
  currentSelection_.reset();
  postSelectionChanged();
}

void PDFView::postSelectionChanged() {
  // The object is this view as a PDFView, so that observers that filter on
  // their PDF view's address match it.
  std::shared_ptr<PDFView> self(shared_from_this(), this);
  foundation::NSNotificationCenter::defaultCenter().postNotificationName(PDFViewSelectionChangedNotification,
                                                                        std::move(self));
}

}  // namespace pdf
