#pragma once

// A local change to the PDF view component: code of the application that the
// component runs at fixed points of every instance's life, and props it adds
// to the component's legacy prop table.
//
// Contract: at most one change is installed, at load time, with
// `PdfDocumentView::installChange`; each component then makes its own change
// object before its common initialisation and destroys it after its teardown.
// Threads: main thread, like the component.

namespace pdf {

class PdfDocumentView;

class PdfDocumentViewChange {
 public:
  virtual ~PdfDocumentViewChange() = default;

  // The common initialisation, right after the component's own defaults.
  virtual void didSetDefaults(PdfDocumentView& view) = 0;
  // The common initialisation's last step, after the tap gestures are bound.
  virtual void didFinishCommonInit(PdfDocumentView& view) = 0;
  // The teardown, right after the component's own observers are removed.
  virtual void didRemoveObservers(PdfDocumentView& view) = 0;
};

}  // namespace pdf
