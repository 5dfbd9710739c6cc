#pragma once

// The props that the view layer delivers to the PDF view component: the
// generic view props and `path`, the document to show (a file path; a
// relative one is taken from the working folder). Null or undefined shows no
// document; any other value that is not a text fails with
// "PdfDocumentView.path: must be a text, got <value>", and a text holding a
// NUL character with a TypeError.
// Threads: built on the JavaScript thread, immutable afterwards.

#include <memory>
#include <string>

#include "runtime/ViewProps.h"

namespace pdf {

class PdfDocumentViewProps : public runtime::ViewProps {
 public:
  PdfDocumentViewProps() = default;
  PdfDocumentViewProps(const std::string& componentName, const PdfDocumentViewProps& source,
                       const runtime::RawProps& rawProps);

  static const std::shared_ptr<const PdfDocumentViewProps>& defaultSharedProps();

  std::string path;
};

}  // namespace pdf
