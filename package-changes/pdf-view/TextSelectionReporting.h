#pragma once

// Reports the person's text selection in a PDF view component to the bundle:
// every selection change of the component's own PDF view becomes one message
// on the component's message event, "textSelected|" followed by the selected
// text, or "textSelectionCleared" when nothing (or nothing but empty text) is
// selected.
//
// Contract:
// - One object per component, made by the component; it observes the
//   component's PDF view from the end of the common initialisation until the
//   teardown.
// - `enableTextSelection` (true by default) gates the reporting. It is set
//   only through the component's legacy prop table; the props that the view
//   layer delivers do not carry it, so there reporting is always on.
// - Every notification that passes the gate and comes from the component's
//   own PDF view sends exactly one message, synchronously. The text follows
//   the bar unchanged.
// - `onTextSelectionChange` is declared and stored, never raised.
// Threads: main thread only, where the PDF view posts.

#include <memory>
#include <optional>
#include <string>

#include "foundation/NSNotification.h"
#include "pdf/PDFSelection.h"
#include "pdf/PdfDocumentView.h"
#include "pdf/PdfDocumentViewChange.h"
#include "pdf/PdfDocumentViewManager.h"

namespace quorin::pdfview {

class TextSelectionReporting : public pdf::PdfDocumentViewChange {
 public:
  // The reporting of a component, or null when the component has none.
  static TextSelectionReporting* of(pdf::PdfDocumentView& view);

  void didSetDefaults(pdf::PdfDocumentView& view) override;
  void didFinishCommonInit(pdf::PdfDocumentView& view) override;
  void didRemoveObservers(pdf::PdfDocumentView& view) override;

  // The observer of the component's PDF view's selection changes.
  void handleSelectionChanged(pdf::PdfDocumentView& view, const foundation::NSNotification& notification);

  const std::optional<std::string>& selectedText() const { return selectedText_; }
  void setSelectedText(std::optional<std::string> text) { selectedText_ = std::move(text); }
  bool enableTextSelection() const { return enableTextSelection_; }
  void setEnableTextSelection(bool enable) { enableTextSelection_ = enable; }
  const std::shared_ptr<pdf::PDFSelection>& currentPDFSelection() const { return currentPDFSelection_; }
  void setCurrentPDFSelection(std::shared_ptr<pdf::PDFSelection> selection) {
    currentPDFSelection_ = std::move(selection);
  }
  const pdf::BubblingEventBlock& onTextSelectionChange() const { return onTextSelectionChange_; }
  void setOnTextSelectionChange(pdf::BubblingEventBlock callback) { onTextSelectionChange_ = std::move(callback); }

 private:
  std::optional<std::string> selectedText_;
  bool enableTextSelection_ = true;
  std::shared_ptr<pdf::PDFSelection> currentPDFSelection_;
  pdf::BubblingEventBlock onTextSelectionChange_;
};

}  // namespace quorin::pdfview
