#include "pdf/PDFDocument.h"

#include <GlobalParams.h>
#include <PDFDoc.h>
#include <Stream.h>
#include <fcntl.h>
#include <goo/gfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/ThreadCheck.h"
#include "pdf/PDFPage.h"

namespace pdf {

namespace {

// A descriptor of the regular file at `path`, or -1. Opening does not wait:
// without O_NONBLOCK, opening a FIFO waits for a writer. The check is made on
// the opened descriptor, the one the document is then read from, so that
// nothing can be put in the file's place between the two.
int openRegularFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::shared_ptr<PDFDocument> PDFDocument::initWithURL(const foundation::URL& url) {
  const auto path = url.path();
  if (!path) return nullptr;
  const int fd = openRegularFile(*path);
  if (fd < 0) return nullptr;
  const auto opened = fileState(fd);
  if (!opened) {
    ::close(fd);
    return nullptr;
  }

  // poppler's settings exist while any document does; its messages about
  // damaged files go to standard error.
  auto library = std::make_unique<GlobalParamsIniter>(nullptr);
  std::unique_ptr<GooFile> file = GooFile::open(fd);
  auto document = std::make_unique<PDFDoc>(new FileStream(file.get(), 0, false, file->size(), Object(objNull)));
  // A file written to while it was being opened may have been read half old,
  // half new.
  if (!document->isOk() || fileState(fd) != opened) return nullptr;
  return std::shared_ptr<PDFDocument>(
      new PDFDocument(url, std::move(library), fd, *opened, std::move(file), std::move(document)));
}

PDFDocument::PDFDocument(foundation::URL url, std::unique_ptr<GlobalParamsIniter> library, int fd, FileState opened,
                         std::unique_ptr<GooFile> file, std::unique_ptr<PDFDoc> document)
    : url_(std::move(url)), fd_(fd), opened_(opened), library_(std::move(library)), file_(std::move(file)),
      document_(std::move(document)), pageCount_(document_->getNumPages()) {}

std::optional<PDFDocument::FileState> PDFDocument::fileState(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::nullopt;
  return FileState{static_cast<long long>(info.st_size), static_cast<long long>(info.st_mtim.tv_sec),
                   static_cast<long long>(info.st_mtim.tv_nsec)};
}

bool PDFDocument::fileUnchanged() const {
  return fileState(fd_) == opened_;
}

PDFDocument::~PDFDocument() = default;

std::shared_ptr<PDFPage> PDFDocument::pageAtIndex(int index) const {
  foundation::assertOnMainThread();
  if (index < 0 || index >= pageCount()) return nullptr;
  auto& page = pages_[index];
  if (!page) {
    // Checked before reading, and after, for a change made while it read.
    Page* read = fileUnchanged() ? document_->getPage(index + 1) : nullptr;
    if (!read || !read->isOk() || !fileUnchanged()) {
      pages_.erase(index);
      return nullptr;
    }
    page = std::make_unique<PDFPage>(index, *read, *this);
  }
  // The page shares the document's ownership: it lives as long as the document.
  return std::shared_ptr<PDFPage>(shared_from_this(), page.get());
}

}  // namespace pdf
