#pragma once

// The view that shows a PDF document, as PDFKit's PDFView, reduced to the
// document and the person's text selection.
//
// Contract:
// - Every change of the current selection posts
//   `PDFViewSelectionChangedNotification` through the default notification
//   centre, with this view as its object, before the call returns:
//   `setCurrentSelection` always (a new selection object is a change), and
//   `clearSelection` or a new document only when there was a selection.
// - The view lives in a std::shared_ptr (it is its own notification object).
// - `currentSelection` answers the view's own selection object; callers that
//   keep it take a copy.
// Threads: main thread only; the notification is therefore posted on the main
// thread.

#include <memory>
#include <string>

#include "pdf/PDFDocument.h"
#include "pdf/PDFSelection.h"
#include "ui/UIView.h"

namespace pdf {

inline const std::string PDFViewSelectionChangedNotification = "PDFViewSelectionChangedNotification";

class PDFView : public ui::UIView {
 public:
  using ui::UIView::UIView;

  std::shared_ptr<PDFDocument> document() const { return document_; }
  // Shows another document (or none); a selection on the former one ends.
  void setDocument(std::shared_ptr<PDFDocument> document);

  std::shared_ptr<PDFSelection> currentSelection() const { return currentSelection_; }
  void setCurrentSelection(std::shared_ptr<PDFSelection> selection);
  void clearSelection();

 private:
  void postSelectionChanged();

  std::shared_ptr<PDFDocument> document_;
  std::shared_ptr<PDFSelection> currentSelection_;
};

}  // namespace pdf
