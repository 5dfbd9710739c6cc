#include "pdf/PDFDocument.h"

#include <poppler-document.h>
#include <poppler-page.h>

#include "foundation/ThreadCheck.h"
#include "pdf/PDFPage.h"

namespace pdf {

std::shared_ptr<PDFDocument> PDFDocument::initWithURL(const foundation::URL& url) {
  foundation::assertOnMainThread();
  const auto path = url.path();
  if (!path) return nullptr;
  std::unique_ptr<poppler::document> document(poppler::document::load_from_file(*path));
  if (!document || document->is_locked()) return nullptr;
  return std::shared_ptr<PDFDocument>(new PDFDocument(url, std::move(document)));
}

PDFDocument::PDFDocument(foundation::URL url, std::unique_ptr<poppler::document> document)
    : url_(std::move(url)), document_(std::move(document)) {}

PDFDocument::~PDFDocument() = default;

int PDFDocument::pageCount() const {
  foundation::assertOnMainThread();
  return document_->pages();
}

std::shared_ptr<PDFPage> PDFDocument::pageAtIndex(int index) const {
  foundation::assertOnMainThread();
  if (index < 0 || index >= pageCount()) return nullptr;
  std::unique_ptr<poppler::page> page(document_->create_page(index));
  if (!page) return nullptr;
  return std::make_shared<PDFPage>(shared_from_this(), index, std::move(page));
}

}  // namespace pdf
