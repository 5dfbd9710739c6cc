#include "pdf/PdfDocumentView.h"

#include <filesystem>

#include "foundation/MainQueue.h"
#include "foundation/ThreadCheck.h"
#include "pdf/PDFDocument.h"
#include "pdf/PdfDocumentViewProps.h"

namespace pdf {

namespace {

PdfDocumentView::ChangeFactory& installedChange() {
  static PdfDocumentView::ChangeFactory factory;
  return factory;
}

}  // namespace

runtime::ComponentDescriptorProvider PdfDocumentView::componentDescriptorProvider() {
  return runtime::concreteComponentDescriptorProvider<runtime::ConcreteComponentDescriptor<PdfDocumentViewProps>>(
      "PdfDocumentView");
}

void PdfDocumentView::installChange(ChangeFactory factory) {
  installedChange() = std::move(factory);
}

PdfDocumentView::PdfDocumentView() {
  foundation::assertOnMainThread();
  if (installedChange()) change_ = installedChange()();
  initCommonProps();
}

void PdfDocumentView::initCommonProps() {
  path_.clear();
  if (change_) change_->didSetDefaults(*this);

  pdfView_ = std::make_shared<PDFView>();
  setContentView(pdfView_);
  bindTap();

  if (change_) change_->didFinishCommonInit(*this);
}

PdfDocumentView::~PdfDocumentView() {
  foundation::assertOnMainThread();
  document_.reset();
  setContentView(nullptr);
  pdfView_.reset();
  if (change_) change_->didRemoveObservers(*this);
  gestureRecognizers_.clear();
}

void PdfDocumentView::bindTap() {
  gestureRecognizers_.push_back(
      std::make_shared<ui::UITapGestureRecognizer>(2, [this](ui::UITapGestureRecognizer&) { handleDoubleTap(); }));
}

void PdfDocumentView::handleTaps(int numberOfTaps) {
  foundation::assertOnMainThread();
  for (const auto& recognizer : gestureRecognizers_) {
    if (recognizer->handleTaps(numberOfTaps)) return;
  }
}

void PdfDocumentView::handleDoubleTap() {
  pdfView_->clearSelection();
}

void PdfDocumentView::updateProps(const runtime::SharedViewProps& props, const runtime::SharedViewProps& oldProps) {
  foundation::assertOnMainThread();
  setPath(static_cast<const PdfDocumentViewProps&>(*props).path);
  ViewComponentView::updateProps(props, oldProps);
}

void PdfDocumentView::setPath(const std::string& path) {
  foundation::assertOnMainThread();
  if (path == path_) return;
  path_ = path;
  document_.reset();
  if (!path_.empty()) {
    // A relative path is taken from the working folder, as a file manager would.
    const auto file = std::filesystem::absolute(path_).lexically_normal();
    document_ = PDFDocument::initWithURL(foundation::URL::fileURLWithPath(file.string()));
  }
  pdfView_->setDocument(document_);
  if (document_) {
    notifyAfterUpdate("loadComplete|" + std::to_string(document_->pageCount()));
  } else if (!path_.empty()) {
    notifyAfterUpdate("error|cannot open the PDF document at " + path_);
  }
}

void PdfDocumentView::notifyAfterUpdate(std::string message) {
  // At a first mount the view layer hands over the event emitter only after
  // the props, so the message waits for the main queue's next turn.
  foundation::MainQueue::shared().post([weak = weak_from_this(), message = std::move(message)] {
    if (auto self = weak.lock()) static_cast<PdfDocumentView&>(*self).notifyOnChangeWithMessage(message);
  });
}

void PdfDocumentView::notifyOnChangeWithMessage(const std::string& message) {
  foundation::assertOnMainThread();
  if (!eventEmitter()) return;
  eventEmitter()->dispatchEvent("change", {{"message", message}});
}

}  // namespace pdf
