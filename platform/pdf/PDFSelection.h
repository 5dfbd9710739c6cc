#pragma once

// A text selection on a PDF document, as PDFKit's PDFSelection: the text that
// was selected. A plain value: copies are independent and may be handed
// between threads.

#include <memory>
#include <string>

namespace pdf {

class PDFSelection {
 public:
  explicit PDFSelection(std::string text) : string_(std::move(text)) {}

  // The selected text in UTF-8; empty when the selection holds no text.
  const std::string& string() const { return string_; }
  // A new selection equal to this one.
  std::shared_ptr<PDFSelection> copy() const { return std::make_shared<PDFSelection>(*this); }

 private:
  std::string string_;
};

}  // namespace pdf
