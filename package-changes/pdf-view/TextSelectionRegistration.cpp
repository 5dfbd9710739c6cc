// Installs the text-selection reporting into every PDF view component, and its
// two props into the component's legacy prop table, when the executable loads.

#include "pdf-view/TextSelectionReporting.h"

namespace quorin::pdfview {

namespace {

bool setEnableTextSelection(pdf::PdfDocumentView& view, const pdf::LegacyPropValue& value) {
  const auto* enable = std::get_if<bool>(&value);
  auto* reporting = TextSelectionReporting::of(view);
  if (!enable || !reporting) return false;
  reporting->setEnableTextSelection(*enable);
  return true;
}

bool setOnTextSelectionChange(pdf::PdfDocumentView& view, const pdf::LegacyPropValue& value) {
  const auto* callback = std::get_if<pdf::BubblingEventBlock>(&value);
  auto* reporting = TextSelectionReporting::of(view);
  if (!callback || !reporting) return false;
  reporting->setOnTextSelectionChange(*callback);
  return true;
}

const bool registered = [] {
  pdf::PdfDocumentView::installChange([] { return std::make_unique<TextSelectionReporting>(); });
  pdf::PdfDocumentViewManager::addProp({"enableTextSelection", "BOOL", setEnableTextSelection});
  pdf::PdfDocumentViewManager::addProp({"onTextSelectionChange", "BubblingEventBlock", setOnTextSelectionChange});
  return true;
}();

}  // namespace

}  // namespace quorin::pdfview
