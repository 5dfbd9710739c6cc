/*
 * Implements the PDF view component. Construction builds the PDF view and its double-tap
 * recognizer and runs the installed change's hooks around that work; prop updates feed `setPath`.
 * `setPath` bumps the `opening_` counter, clears the shown document and posts the open to the
 * shared concurrent executor. The result comes back through the main queue to `didOpen`, which
 * shows it only if its opening number is still current and then reports the outcome as a change
 * event. The change factory is one static shared by every instance.
 */
#include "pdf/PdfDocumentView.h"

#include <asio/post.hpp>
#include <filesystem>

#include "appframework/ConcurrentExecutor.h"
#include "foundation/MainQueue.h"
#include "foundation/ThreadCheck.h"
#include "pdf/PDFDocument.h"
#include "pdf/PdfDocumentViewProps.h"

namespace pdf {

namespace {

// Built on first use, so a call to `installChange` from another file's static initialiser finds it
// ready; an empty factory means components make no change object.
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
  // `change_` must be set before `initCommonProps`, because its hooks run inside it.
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

// The document is dropped and the content view detached before the change's `didRemoveObservers`
// hook; the recognizers, whose callbacks hold `this`, are cleared last.
PdfDocumentView::~PdfDocumentView() {
  foundation::assertOnMainThread();
  document_.reset();
  setContentView(nullptr);
  pdfView_.reset();
  if (change_) change_->didRemoveObservers(*this);
  gestureRecognizers_.clear();
}

void PdfDocumentView::bindTap() {
  // The callback captures a raw `this`; it is only reachable through `gestureRecognizers_`, which
  // the destructor clears.
  gestureRecognizers_.push_back(
      std::make_shared<ui::UITapGestureRecognizer>(2, [this](ui::UITapGestureRecognizer&) { handleDoubleTap(); }));
}

void PdfDocumentView::handleTaps(int numberOfTaps) {
  foundation::assertOnMainThread();
  for (const auto& recognizer : gestureRecognizers_) {
    // The first recognizer that accepts the count takes the taps and later ones are not asked; for
    // example a count of 2 reaches the double-tap recognizer bound in `bindTap`.
    if (recognizer->handleTaps(numberOfTaps)) return;
  }
}

void PdfDocumentView::handleDoubleTap() {
  pdfView_->clearSelection();
}

void PdfDocumentView::updateProps(const runtime::SharedViewProps& props, const runtime::SharedViewProps& oldProps) {
  foundation::assertOnMainThread();
  // The cast relies on the props having been built as `PdfDocumentViewProps` by this component's
  // descriptor.
  setPath(static_cast<const PdfDocumentViewProps&>(*props).path);
  ViewComponentView::updateProps(props, oldProps);
}

void PdfDocumentView::setPath(const std::string& path) {
  foundation::assertOnMainThread();
  // An unchanged path keeps the shown document and starts no opening, so repeated prop updates do
  // not reload the file.
  if (path == path_) return;
  path_ = path;
  // A document still being opened for an earlier path is not shown.
  ++opening_;
  document_.reset();
  pdfView_->setDocument(nullptr);
  // An empty path ends here with no document shown and no change event sent.
  if (path_.empty()) return;

  // A relative path is taken from the working folder, as a file manager would.
  const auto file = std::filesystem::absolute(path_).lexically_normal();
  // Opening may read the whole file (poppler rebuilds a damaged
  // cross-reference table by scanning it), so it runs on the shared executor;
  // the document is then handed to the main thread, which alone uses it.
  asio::post(appframework::sharedConcurrentExecutor(),
             [weak = weak_from_this(), opening = opening_, url = foundation::URL::fileURLWithPath(file.string())] {
               // Runs on the executor; a null result is later reported as an error by `didOpen`.
               auto document = PDFDocument::initWithURL(url);
               foundation::MainQueue::shared().post([weak, opening, document = std::move(document)]() mutable {
                 // The weak reference lets a component destroyed before the open finishes drop the
                 // result instead of being touched.
                 if (auto self = weak.lock()) static_cast<PdfDocumentView&>(*self).didOpen(opening, std::move(document));
               });
             });
}

void PdfDocumentView::didOpen(std::uint64_t opening, std::shared_ptr<PDFDocument> document) {
  foundation::assertOnMainThread();
  // Example: `setPath(a)` posts opening 1 and `setPath(b)` posts opening 2; if a's result arrives
  // afterwards, 1 != 2 and it is dropped.
  if (opening != opening_) return;
  document_ = std::move(document);
  pdfView_->setDocument(document_);
  // For a three-page file the message is "loadComplete|3"; a null document yields the error text
  // with the current path.
  notifyOnChangeWithMessage(document_ ? "loadComplete|" + std::to_string(document_->pageCount())
                                      : "error|cannot open the PDF document at " + path_);
}

void PdfDocumentView::notifyOnChangeWithMessage(const std::string& message) {
  foundation::assertOnMainThread();
  if (!eventEmitter()) return;
  eventEmitter()->dispatchEvent("change", {{"message", message}});
}

}  // namespace pdf
