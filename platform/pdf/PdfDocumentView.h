#pragma once

// The PDF view component: shows the PDF document at its `path` in a PDFView
// and sends text messages to the bundle through its single message event,
// `onChange` with the field `message`.
//
// Contract:
// - `initWithFrame` makes a component and runs the common initialisation
//   (`initCommonProps`): the defaults, the PDF view, the double-tap gesture,
//   and the installed local change's hooks. The destructor is the teardown.
// - A new `path` opens that document when the props are applied
//   (`didSetProps`): "loadComplete|<page count>" on success, "error|…" when
//   the file is missing or is no PDF document; the component then shows no
//   document and keeps working.
// - `notifyOnChangeWithMessage` sends the text as the component's "change"
//   event; while the component has no event emitter the message is dropped.
// - A double tap clears the PDF view's selection.
// Threads: main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pdf/PDFView.h"
#include "pdf/PdfDocumentViewChange.h"
#include "ui/UITapGestureRecognizer.h"
#include "ui/UIView.h"

namespace pdf {

// Delivers the component's events to the bundle; set by the view layer once
// the component is mounted.
class PdfDocumentViewEventEmitter {
 public:
  virtual ~PdfDocumentViewEventEmitter() = default;
  virtual void onChange(const std::string& message) const = 0;
};

class PdfDocumentView : public ui::UIView {
 public:
  using ChangeFactory = std::function<std::unique_ptr<PdfDocumentViewChange>()>;

  static std::shared_ptr<PdfDocumentView> initWithFrame(foundation::CGRect frame);
  ~PdfDocumentView() override;

  // Load time only: the local change every component made afterwards runs.
  static void installChange(ChangeFactory factory);

  const std::shared_ptr<PDFView>& pdfView() const { return pdfView_; }
  PdfDocumentViewChange* change() const { return change_.get(); }

  const std::string& path() const { return path_; }
  void setPath(std::string path);
  // The props of one update have all been set: opens a new document.
  void didSetProps();

  void setEventEmitter(std::shared_ptr<const PdfDocumentViewEventEmitter> emitter) { eventEmitter_ = std::move(emitter); }
  void notifyOnChangeWithMessage(const std::string& message);

  // A person tapped the component `numberOfTaps` times in quick succession.
  void handleTaps(int numberOfTaps);

 private:
  explicit PdfDocumentView(foundation::CGRect frame);
  void initCommonProps();
  void bindTap();
  void handleDoubleTap();
  void loadDocument();

  std::unique_ptr<PdfDocumentViewChange> change_;
  std::shared_ptr<PDFView> pdfView_;
  std::shared_ptr<PDFDocument> document_;
  std::string path_;
  bool needsLoad_ = false;
  std::vector<std::shared_ptr<ui::UITapGestureRecognizer>> gestureRecognizers_;
  std::shared_ptr<const PdfDocumentViewEventEmitter> eventEmitter_;
};

}  // namespace pdf
