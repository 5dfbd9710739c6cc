#pragma once

// A PDF document opened from a file, as PDFKit's PDFDocument; the pages and
// their text come from poppler.
//
// Contract: `initWithURL` answers empty when the URL is not a file URL, the
// file cannot be read, or it is not a PDF document poppler can open
// (malformed, or locked with a password). A document keeps the file's
// contents as poppler loaded them; later changes of the file are not seen.
// Threads: main thread only (the PDF view's thread); poppler's objects are not
// shared between threads.

#include <memory>
#include <string>

#include "foundation/URL.h"

namespace poppler {
class document;
}

namespace pdf {

class PDFPage;

class PDFDocument : public std::enable_shared_from_this<PDFDocument> {
 public:
  static std::shared_ptr<PDFDocument> initWithURL(const foundation::URL& url);
  ~PDFDocument();

  const foundation::URL& documentURL() const { return url_; }
  int pageCount() const;
  // The page at a zero-based index, or empty when there is none. Each call
  // makes a new page object for the same page.
  std::shared_ptr<PDFPage> pageAtIndex(int index) const;

  PDFDocument(const PDFDocument&) = delete;
  PDFDocument& operator=(const PDFDocument&) = delete;

 private:
  PDFDocument(foundation::URL url, std::unique_ptr<poppler::document> document);

  foundation::URL url_;
  std::unique_ptr<poppler::document> document_;
};

}  // namespace pdf
