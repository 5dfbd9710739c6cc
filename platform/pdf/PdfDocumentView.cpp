#include "pdf/PdfDocumentView.h"

#include <filesystem>

#include "pdf/PDFDocument.h"

namespace pdf {

namespace {

PdfDocumentView::ChangeFactory& installedChange() {
  static PdfDocumentView::ChangeFactory factory;
  return factory;
}

}  // namespace

void PdfDocumentView::installChange(ChangeFactory factory) {
  installedChange() = std::move(factory);
}

std::shared_ptr<PdfDocumentView> PdfDocumentView::initWithFrame(foundation::CGRect frame) {
  // Made before the common initialisation runs, so that the PDF view can be
  // added to a component that already has its owner.
  std::shared_ptr<PdfDocumentView> view(new PdfDocumentView(frame));
  view->initCommonProps();
  return view;
}

PdfDocumentView::PdfDocumentView(foundation::CGRect frame) : ui::UIView(frame) {
  if (installedChange()) change_ = installedChange()();
}

void PdfDocumentView::initCommonProps() {
  path_.clear();
  needsLoad_ = false;
  if (change_) change_->didSetDefaults(*this);

  pdfView_ = std::make_shared<PDFView>(foundation::CGRect{{0, 0}, frame().size});
  addSubview(pdfView_);
  bindTap();

  if (change_) change_->didFinishCommonInit(*this);
}

PdfDocumentView::~PdfDocumentView() {
  document_.reset();
  pdfView_.reset();
  if (change_) change_->didRemoveObservers(*this);
  gestureRecognizers_.clear();
}

void PdfDocumentView::bindTap() {
  gestureRecognizers_.push_back(
      std::make_shared<ui::UITapGestureRecognizer>(2, [this](ui::UITapGestureRecognizer&) { handleDoubleTap(); }));
}

void PdfDocumentView::handleTaps(int numberOfTaps) {
  for (const auto& recognizer : gestureRecognizers_) {
    if (recognizer->handleTaps(numberOfTaps)) return;
  }
}

void PdfDocumentView::handleDoubleTap() {
  pdfView_->clearSelection();
}

void PdfDocumentView::setPath(std::string path) {
  if (path == path_) return;
  path_ = std::move(path);
  needsLoad_ = true;
}

void PdfDocumentView::didSetProps() {
  if (!needsLoad_) return;
  needsLoad_ = false;
  loadDocument();
}

void PdfDocumentView::loadDocument() {
  document_.reset();
  if (!path_.empty()) {
    // A relative path is taken from the working folder, as a file manager would.
    const auto file = std::filesystem::absolute(path_).lexically_normal();
    document_ = PDFDocument::initWithURL(foundation::URL::fileURLWithPath(file.string()));
  }
  pdfView_->setDocument(document_);
  if (document_) {
    notifyOnChangeWithMessage("loadComplete|" + std::to_string(document_->pageCount()));
  } else if (!path_.empty()) {
    notifyOnChangeWithMessage("error|cannot open the PDF document at " + path_);
  }
}

void PdfDocumentView::notifyOnChangeWithMessage(const std::string& message) {
  if (!eventEmitter_) return;
  eventEmitter_->onChange(message);
}

}  // namespace pdf
