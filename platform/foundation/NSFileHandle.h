#pragma once

// An open file, as the platform's NSFileHandle: made for reading or for
// writing from a file URL, read in pieces of up to a given length, written
// whole, closed once.
//
// Contract:
// - Opening fails with an `NSError` of the POSIX domain; so do reading and
//   writing. The last path component is never followed as a symbolic link.
//   A handle for writing needs an existing file and starts at its offset 0.
// - `readDataIntoBuffer` reads up to the buffer's length into the caller's
//   buffer, so that a loop reuses its buffers; it answers the part filled,
//   shorter only at the end of the file and empty at the end.
// - `writeData` writes every byte or throws.
// - `closeFile` closes and ignores an error of the closing; the destructor
//   closes a handle that is still open.
// Threads: one thread at a time.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "foundation/URL.h"

namespace foundation {

class NSFileHandle {
 public:
  static std::unique_ptr<NSFileHandle> fileHandleForReadingFromURL(const URL& url);
  static std::unique_ptr<NSFileHandle> fileHandleForWritingToURL(const URL& url);
  ~NSFileHandle();

  NSFileHandle(const NSFileHandle&) = delete;
  NSFileHandle& operator=(const NSFileHandle&) = delete;

  std::span<const std::uint8_t> readDataIntoBuffer(std::span<std::uint8_t> buffer);
  void writeData(std::span<const std::uint8_t> data);
  void closeFile();

 private:
  NSFileHandle(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  static std::unique_ptr<NSFileHandle> open(const URL& url, int flags, const char* action);

  int fd_;
  std::string path_;
};

}  // namespace foundation
