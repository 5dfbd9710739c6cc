// Registers the PDF view component with the view layer when the executable
// loads.

#include "pdf/PdfDocumentView.h"
#include "runtime/ComponentViewFactory.h"

namespace pdf {

namespace {

const runtime::ComponentViewRegistration<PdfDocumentView> registration;

}  // namespace

}  // namespace pdf
