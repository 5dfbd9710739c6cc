#pragma once

// The PDF view component "PdfDocumentView": shows the PDF document at its
// `path` in a PDFView and sends text messages to the bundle through its single
// message event, `onChange` with the field `message`.
//
// Contract:
// - Construction runs the common initialisation (`initCommonProps`): the
//   defaults, the PDF view as content view, the double-tap gesture, and the
//   installed local change's hooks. The destructor is the teardown. The
//   component is never recycled.
// - A new `path` ends the document shown and starts opening the new one on
//   the shared concurrent executor, never on the main or the JavaScript
//   thread: the update returns at once, however long poppler takes. The
//   outcome reaches the bundle later, on the main thread:
//   "loadComplete|<page count>" once the document is shown, or "error|…" when
//   the file is missing, no regular file or no PDF document (see
//   pdf/PDFDocument.h; opening never waits on the file); the component then
//   shows no document and keeps working. An outcome that arrives after the
//   component was torn down or its `path` changed again is dropped: only the
//   current path's document is ever shown or reported.
// - `notifyOnChangeWithMessage` sends the text as the component's "change"
//   event; while the component has no event emitter the message is dropped.
// - A double tap clears the PDF view's selection.
// Threads: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pdf/PDFView.h"
#include "pdf/PdfDocumentViewChange.h"
#include "runtime/ComponentDescriptor.h"
#include "runtime/ViewComponentView.h"
#include "ui/UITapGestureRecognizer.h"

namespace pdf {

class PdfDocumentView : public runtime::ViewComponentView {
 public:
  using ChangeFactory = std::function<std::unique_ptr<PdfDocumentViewChange>()>;

  static runtime::ComponentDescriptorProvider componentDescriptorProvider();
  static bool shouldBeRecycled() { return false; }

  PdfDocumentView();
  ~PdfDocumentView() override;

  // Load time only: the local change every component made afterwards runs.
  static void installChange(ChangeFactory factory);

  const std::shared_ptr<PDFView>& pdfView() const { return pdfView_; }
  PdfDocumentViewChange* change() const { return change_.get(); }

  const std::string& path() const { return path_; }
  void setPath(const std::string& path);
  void updateProps(const runtime::SharedViewProps& props, const runtime::SharedViewProps& oldProps) override;

  void notifyOnChangeWithMessage(const std::string& message);

  // A person tapped the component `numberOfTaps` times in quick succession.
  void handleTaps(int numberOfTaps);

 private:
  void initCommonProps();
  void bindTap();
  void handleDoubleTap();
  // The outcome of the `opening`-th opening, on the main thread.
  void didOpen(std::uint64_t opening, std::shared_ptr<PDFDocument> document);

  std::unique_ptr<PdfDocumentViewChange> change_;
  std::shared_ptr<PDFView> pdfView_;
  std::shared_ptr<PDFDocument> document_;
  std::string path_;
  // Counts the openings started, so that a late one is known.
  std::uint64_t opening_ = 0;
  std::vector<std::shared_ptr<ui::UITapGestureRecognizer>> gestureRecognizers_;
};

}  // namespace pdf
