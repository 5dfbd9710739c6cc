#pragma once

// The file an export writes, through an FFmpeg I/O context that refuses any
// write which would make the file larger than a limit. The muxer then fails
// at that write, and the file on disk never exceeds the limit.
//
// Contract: the constructor creates the file (owner read and write only) and
// fails with `AVErrorFileAlreadyExists` when something is already there.
// `limitReached` tells whether a write was refused. `discard` removes the
// file; the owner calls it on every path that does not complete the export.
// One owner thread.

#include <cstdint>
#include <string>

#include "media/FFmpegPointers.h"

namespace media {

class LimitedFileOutput {
 public:
  // `limit` of 0 means no limit.
  LimitedFileOutput(std::string path, int64_t limit);
  ~LimitedFileOutput();
  LimitedFileOutput(const LimitedFileOutput&) = delete;
  LimitedFileOutput& operator=(const LimitedFileOutput&) = delete;

  AVIOContext* context() const { return context_; }
  bool limitReached() const { return limitReached_; }
  // Flushes and closes; answers false when the data could not all be written.
  bool close();
  void discard();

 private:
  static int write(void* opaque, uint8_t* data, int size);
  static int64_t seek(void* opaque, int64_t offset, int whence);

  std::string path_;
  int64_t limit_;
  int descriptor_ = -1;
  int64_t position_ = 0;
  int64_t size_ = 0;
  bool limitReached_ = false;
  AVIOContext* context_ = nullptr;
};

}  // namespace media
