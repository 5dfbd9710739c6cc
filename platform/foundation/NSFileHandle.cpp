/*
 * Wraps a POSIX descriptor opened from a file URL. The private `open` turns the URL into its local
 * path, opens it and hands the descriptor to the object. The object reads and writes in loops
 * until done and closes the descriptor once, from `closeFile` or from the destructor.
 */
#include "foundation/NSFileHandle.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "foundation/POSIXError.h"

namespace foundation {

std::unique_ptr<NSFileHandle> NSFileHandle::open(const URL& url, int flags, const char* action) {
  const auto path = url.path();
  if (!path) throw NSError(NSPOSIXErrorDomain, EINVAL, "not a local file URL: " + url.absoluteString());
  // O_NOFOLLOW makes a symbolic link at the last component fail the open instead of being
  // followed.
  const int fd = ::open(path->c_str(), flags | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) throw posixError(errno, action, *path);
  return std::unique_ptr<NSFileHandle>(new NSFileHandle(fd, *path));
}

std::unique_ptr<NSFileHandle> NSFileHandle::fileHandleForReadingFromURL(const URL& url) {
  return open(url, O_RDONLY, "open for reading");
}

std::unique_ptr<NSFileHandle> NSFileHandle::fileHandleForWritingToURL(const URL& url) {
  return open(url, O_WRONLY, "open for writing");
}

NSFileHandle::~NSFileHandle() {
  closeFile();
}

std::span<const std::uint8_t> NSFileHandle::readDataIntoBuffer(std::span<std::uint8_t> buffer) {
  std::size_t filled = 0;
  while (filled < buffer.size()) {
    const ssize_t count = ::read(fd_, buffer.data() + filled, buffer.size() - filled);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) throw posixError(errno, "read", path_);
    // A zero count is the end of the file, so the answer is shorter only there; EINTR retries
    // without losing what was already filled.
    if (count == 0) break;
    filled += static_cast<std::size_t>(count);
  }
  return buffer.first(filled);
}

void NSFileHandle::writeData(std::span<const std::uint8_t> data) {
  while (!data.empty()) {
    const ssize_t count = ::write(fd_, data.data(), data.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) throw posixError(errno, "write", path_);
    data = data.subspan(static_cast<std::size_t>(count));
  }
}

void NSFileHandle::closeFile() {
  if (fd_ < 0) return;
  ::close(fd_);
  // Setting -1 makes a second call, and the destructor after an explicit close, do nothing.
  fd_ = -1;
}

}  // namespace foundation
