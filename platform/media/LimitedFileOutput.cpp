/*
 * An FFmpeg I/O context whose write and seek callbacks work on a file descriptor opened here,
 * keeping their own position and highest written end. Writes go through `pwrite` at that position,
 * so a seek back only moves the position. `close` flushes and closes the descriptor before the
 * destructor frees the context; `discard` only unlinks.
 */
#include "media/LimitedFileOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "media/AVError.h"

namespace media {

namespace {
constexpr int kBufferSize = 1 << 16;
}

LimitedFileOutput::LimitedFileOutput(std::string path, int64_t limit) : path_(std::move(path)), limit_(limit) {
  // `O_EXCL` makes the open fail on anything already at the path, reported as
  // `AVErrorFileAlreadyExists`.
  descriptor_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (descriptor_ < 0) {
    if (errno == EEXIST) throw makeAVError(AVErrorFileAlreadyExists, "The output file already exists: " + path_);
    throw makeAVError(AVErrorExportFailed, "The output file cannot be created: " + std::string(std::strerror(errno)));
  }
  auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
  // The context gets `this` as its opaque pointer, so the callbacks reach this object; copying is
  // deleted.
  if (buffer) context_ = avio_alloc_context(buffer, kBufferSize, 1, this, nullptr, &write, &seek);
  if (!context_) {
    // The destructor does not run for a throwing constructor, so the new descriptor and file are
    // released here.
    av_free(buffer);
    ::close(descriptor_);
    ::unlink(path_.c_str());
    throw makeAVError(AVErrorUnknown, "Out of memory while creating the output.");
  }
}

LimitedFileOutput::~LimitedFileOutput() {
  // FFmpeg may replace the buffer, so it is freed through the context rather than the pointer
  // allocated.
  if (context_) av_freep(&context_->buffer);
  avio_context_free(&context_);
  if (descriptor_ >= 0) ::close(descriptor_);
}

bool LimitedFileOutput::close() {
  avio_flush(context_);
  // A failed write callback, a refused write included, leaves its error in the context.
  const bool written = context_->error == 0;
  const bool closed = ::close(descriptor_) == 0;
  descriptor_ = -1;
  return written && closed;
}

void LimitedFileOutput::discard() { ::unlink(path_.c_str()); }

int LimitedFileOutput::write(void* opaque, uint8_t* data, int size) {
  auto* self = static_cast<LimitedFileOutput*>(opaque);
  // Refused before any byte goes out: with limit 100 and position 90, a 20-byte write (end 110)
  // fails and the file stays within 100.
  if (self->limit_ > 0 && self->position_ + size > self->limit_) {
    self->limitReached_ = true;
    return AVERROR(EFBIG);
  }
  int done = 0;
  while (done < size) {
    const ssize_t written = ::pwrite(self->descriptor_, data + done, static_cast<size_t>(size - done),
                                     self->position_ + done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return AVERROR(errno ? errno : EIO);
    done += static_cast<int>(written);
  }
  self->position_ += size;
  // Rewriting earlier bytes never shrinks the size.
  self->size_ = std::max(self->size_, self->position_);
  return size;
}

int64_t LimitedFileOutput::seek(void* opaque, int64_t offset, int whence) {
  auto* self = static_cast<LimitedFileOutput*>(opaque);
  // Seeks only move the stored position, so `AVSEEK_FORCE` changes nothing.
  switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
      return self->size_;
    case SEEK_SET:
      self->position_ = offset;
      break;
    case SEEK_CUR:
      self->position_ += offset;
      break;
    case SEEK_END:
      self->position_ = self->size_ + offset;
      break;
    default:
      return AVERROR(EINVAL);
  }
  return self->position_;
}

}  // namespace media
