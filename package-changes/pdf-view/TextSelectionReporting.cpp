/*
 * Turns each selection change of a component's own PDF view into one message on the component's
 * message event, and keeps a copy of the selection and its text. The component drives the calls in
 * order: didSetDefaults resets the state, didFinishCommonInit registers the observer, and
 * didRemoveObservers removes it. handleSelectionChanged runs for every change posted in between.
 * Each entry point asserts it is on the main thread, and the reporting keeps no lock.
 */
#include "pdf-view/TextSelectionReporting.h"

#include "foundation/NSNotificationCenter.h"
#include "foundation/ThreadCheck.h"
#include "pdf/PDFView.h"

namespace quorin::pdfview {

// The dynamic_cast yields null when the component has no change or one of another type, so the
// prop setters check the result before using it.
TextSelectionReporting* TextSelectionReporting::of(pdf::PdfDocumentView& view) {
  return dynamic_cast<TextSelectionReporting*>(view.change());
}

// Opens the gate and drops both the kept text and the kept selection copy, so a reused component
// starts with nothing reported.
void TextSelectionReporting::didSetDefaults(pdf::PdfDocumentView&) {
  foundation::assertOnMainThread();
  enableTextSelection_ = true;
  selectedText_.reset();
  currentPDFSelection_.reset();
}

void TextSelectionReporting::didFinishCommonInit(pdf::PdfDocumentView& view) {
  foundation::assertOnMainThread();
  // The component is the observer key that didRemoveObservers removes by. The lambda captures this
  // and the view by reference, so both must outlive the registration.
  foundation::NSNotificationCenter::defaultCenter().addObserver(
      &view, [this, &view](const foundation::NSNotification& n) { handleSelectionChanged(view, n); },
      pdf::PDFViewSelectionChangedNotification, view.pdfView().get());
}

void TextSelectionReporting::didRemoveObservers(pdf::PdfDocumentView& view) {
  foundation::assertOnMainThread();
  foundation::NSNotificationCenter::defaultCenter().removeObserver(&view, pdf::PDFViewSelectionChangedNotification);
}

void TextSelectionReporting::handleSelectionChanged(pdf::PdfDocumentView& view,
                                                    const foundation::NSNotification& notification) {
  foundation::assertOnMainThread();
  // A closed gate drops the change entirely: no message is sent, and both selectedText_ and
  // currentPDFSelection_ keep their last values.
  if (!enableTextSelection_) return;
  const auto& pdfView = view.pdfView();
  // Drops changes posted by any other PDF view, and all changes when the component has no PDF
  // view.
  if (!pdfView || notification.object.get() != static_cast<const void*>(pdfView.get())) return;

  const auto current = pdfView->currentSelection();
  // The selection is kept as a copy, so later changes to the view's live selection leave it alone.
  // It is null when nothing is selected.
  currentPDFSelection_ = current ? current->copy() : nullptr;

  // A selection whose text is empty, such as a box over a blank area, takes the cleared branch,
  // but its copy stays in currentPDFSelection_.
  if (currentPDFSelection_ && !currentPDFSelection_->string().empty()) {
    selectedText_ = currentPDFSelection_->string();
    // The text follows the bar as it is, so for "x|y" the message is "textSelected|x|y". A
    // receiver must split at the first bar only.
    const std::string message = "textSelected|" + *selectedText_;
    view.notifyOnChangeWithMessage(message);
    return;
  }
  selectedText_.reset();
  view.notifyOnChangeWithMessage("textSelectionCleared");
}

}  // namespace quorin::pdfview
