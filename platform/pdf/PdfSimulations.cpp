// A person's input on a mounted PDF view in a headless run:
//   host.simulate.selectText(tag, page, {x, y, width, height})
//     selects the text of a region of a page (zero-based page index; the
//     region in points from the lower left corner of the page as displayed,
//     see pdf/PDFPage.h);
//   host.simulate.clearSelection(tag) clears the selection;
//   host.simulate.doubleTap(tag) double-taps the view.

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "js/HostFunction.h"
#include "js/ValueDescription.h"
#include "js/Values.h"
#include "pdf/PDFPage.h"
#include "pdf/PdfDocumentView.h"
#include "runtime/Simulations.h"

namespace pdf {

namespace {

// Throws when the view mounted under the tag is another component, so each simulated input below
// can rely on a PDF view.
PdfDocumentView& pdfDocumentView(runtime::ViewComponentView& view) {
  auto* pdf = dynamic_cast<PdfDocumentView*>(&view);
  if (!pdf) throw std::runtime_error("the view mounted under tag " + std::to_string(view.tag()) + " is no PDF view");
  return *pdf;
}

void expectNoArguments(std::span<const JSValueRef> arguments, const std::string& call) {
  if (!arguments.empty()) throw js::Exception(call + " takes no arguments after the tag", js::ErrorKind::TypeError);
}

// A non-number becomes NaN and fails the same check as NaN and infinities; for example the string
// "3" is rejected.
double number(JSContextRef ctx, JSValueRef value, const std::string& what) {
  const double n = JSValueIsNumber(ctx, value) ? JSValueToNumber(ctx, value, nullptr) : NAN;
  if (!std::isfinite(n)) {
    throw js::Exception("host.simulate.selectText(tag, page, region): " + what + " must be a finite number, got " +
                            js::describeValue(ctx, value),
                        js::ErrorKind::TypeError);
  }
  return n;
}

runtime::SimulatedInput selectText(JSContextRef ctx, std::span<const JSValueRef> arguments) {
  const std::string call = "host.simulate.selectText(tag, page, region)";
  // The arguments come without the tag, as the messages say, so exactly two are expected: the page
  // and the region object.
  if (arguments.size() != 2 || !JSValueIsObject(ctx, arguments[1])) {
    throw js::Exception(call + " needs a page index and a region {x, y, width, height}", js::ErrorKind::TypeError);
  }
  const double page = number(ctx, arguments[0], "the page");
  // Described from the original value, so messages show the page as the caller gave it.
  const std::string pageText = js::describeValue(ctx, arguments[0]);
  // Rejects for example -1 and 1.5; 2 passes.
  if (page < 0 || page != std::floor(page)) {
    throw js::Exception(call + ": the page must be a whole number, 0 or more, got " + pageText,
                        js::ErrorKind::RangeError);
  }
  // No document has more pages than an int counts; a larger number names none.
  const int index = page <= std::numeric_limits<int>::max() ? static_cast<int>(page) : -1;
  JSObjectRef region = JSValueToObject(ctx, arguments[1], nullptr);
  // Each field goes through `number`, so a missing field (undefined) fails with its own name in
  // the message.
  const foundation::CGRect rect{{number(ctx, js::getProperty(ctx, region, "x"), "x"),
                                 number(ctx, js::getProperty(ctx, region, "y"), "y")},
                                {number(ctx, js::getProperty(ctx, region, "width"), "width"),
                                 number(ctx, js::getProperty(ctx, region, "height"), "height")}};
  // A zero width or height is allowed; negative sizes are rejected before any view is touched.
  if (rect.size.width < 0 || rect.size.height < 0) {
    throw js::Exception(call + ": width and height must be 0 or more", js::ErrorKind::RangeError);
  }
  // Argument checks happen when the call is made. The returned input runs against the mounted
  // view, so the document and page checks use whatever it shows at that moment.
  return [index, pageText, rect](runtime::ViewComponentView& view) {
    const auto& pdfView = pdfDocumentView(view).pdfView();
    const auto document = pdfView->document();
    if (!document) throw std::runtime_error("the PDF view under tag " + std::to_string(view.tag()) + " shows no document");
    // For an 8-page document, index 8 or -1 is reported together with the page count.
    if (index < 0 || index >= document->pageCount()) {
      throw std::runtime_error("the document has " + std::to_string(document->pageCount()) + " page(s), no page " +
                               pageText);
    }
    const auto selected = document->pageAtIndex(index);
    // A page that cannot be read, or that yields no selection, is reported as an error and leaves
    // the current selection as it was.
    auto selection = selected ? selected->selectionForRect(rect) : nullptr;
    if (!selection) throw std::runtime_error("page " + pageText + " of the document could not be read");
    pdfView->setCurrentSelection(std::move(selection));
  };
}

// Registered during static initialisation under the name used after `host.simulate`.
const runtime::SimulationRegistration selectTextRegistration("selectText", selectText);

const runtime::SimulationRegistration clearSelectionRegistration(
    "clearSelection", [](JSContextRef, std::span<const JSValueRef> arguments) -> runtime::SimulatedInput {
      expectNoArguments(arguments, "host.simulate.clearSelection(tag)");
      return [](runtime::ViewComponentView& view) { pdfDocumentView(view).pdfView()->clearSelection(); };
    });

const runtime::SimulationRegistration doubleTapRegistration(
    "doubleTap", [](JSContextRef, std::span<const JSValueRef> arguments) -> runtime::SimulatedInput {
      expectNoArguments(arguments, "host.simulate.doubleTap(tag)");
      // Routes the taps through the component's recognizers with a count of 2 rather than clearing
      // the selection directly, so the double-tap binding itself is exercised.
      return [](runtime::ViewComponentView& view) { pdfDocumentView(view).handleTaps(2); };
    });

}  // namespace

}  // namespace pdf
