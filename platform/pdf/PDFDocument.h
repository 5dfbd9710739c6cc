#pragma once

// A PDF document opened from a file, as PDFKit's PDFDocument; the pages and
// their text come from poppler.
//
// Contract:
// - `initWithURL` answers empty when the URL is not a file URL, the file
//   cannot be opened, is no regular file (a FIFO, a device, a folder), or is
//   not a PDF document poppler can open (malformed, or locked with a
//   password). Opening never waits on the file: a FIFO without a writer is
//   refused at once. The document is then read, as poppler needs it, from the
//   descriptor that was checked.
// - `pageAtIndex` answers the same page object for an index each time; the
//   page lives as long as the document, and a pointer to it keeps the
//   document alive. It answers empty outside 0 to pageCount - 1, and for a
//   page that cannot be read within that range (a page tree that holds fewer
//   pages than it claims or loops, a file changed on disk since it was
//   opened).
// - The file is the one opened: a file put in its place by a rename is not
//   read. Its size and modification time are taken when it is opened; once
//   they differ (the file was written to since), nothing more is read from
//   it, so that no page of other contents is taken for one of this
//   document's. What was read before stays (see pdf/PDFPage.h). A change
//   that keeps both, such as one made within the clock tick of the opening,
//   is not seen.
// Threads: `initWithURL` on any thread; the document it answers is then used
// on the main thread only (the PDF view's thread), to which the opening
// thread hands it: poppler's objects are never used by two threads at once.

#include <map>
#include <memory>
#include <optional>

#include "foundation/URL.h"

class GlobalParamsIniter;
class GooFile;
class PDFDoc;

namespace pdf {

class PDFPage;

class PDFDocument : public std::enable_shared_from_this<PDFDocument> {
 public:
  static std::shared_ptr<PDFDocument> initWithURL(const foundation::URL& url);
  ~PDFDocument();

  const foundation::URL& documentURL() const { return url_; }
  // The number of pages the document claimed when it was opened.
  int pageCount() const { return pageCount_; }
  // The page at a zero-based index, or empty when there is none or it cannot
  // be read.
  std::shared_ptr<PDFPage> pageAtIndex(int index) const;
  // Whether the file still has the size and modification time it was opened
  // with.
  bool fileUnchanged() const;

  PDFDocument(const PDFDocument&) = delete;
  PDFDocument& operator=(const PDFDocument&) = delete;

 private:
  // What tells that the file was written to.
  struct FileState {
    long long size = 0;
    long long modifiedSeconds = 0;
    long long modifiedNanoseconds = 0;
    bool operator==(const FileState&) const = default;
  };
  static std::optional<FileState> fileState(int fd);

  PDFDocument(foundation::URL url, std::unique_ptr<GlobalParamsIniter> library, int fd, FileState opened,
              std::unique_ptr<GooFile> file, std::unique_ptr<PDFDoc> document);

  foundation::URL url_;
  // The descriptor `file_` owns and reads, and its state when it was opened.
  int fd_;
  FileState opened_;
  // Declared in the order poppler needs them: its settings outlive the file,
  // which outlives the document read from it, which outlives its pages.
  std::unique_ptr<GlobalParamsIniter> library_;
  std::unique_ptr<GooFile> file_;
  std::unique_ptr<PDFDoc> document_;
  int pageCount_;
  mutable std::map<int, std::unique_ptr<PDFPage>> pages_;
};

}  // namespace pdf
