#pragma once

// Holds whoever opens one folder until the test lets it go, through a
// fanotify permission mark: a recursive deletion, which opens the folder to
// list it, waits there, and the test knows that it does. Needs the right to
// use fanotify (root); `available` tells whether the mark could be set.
// Threads: make and use it on the test's thread.

#include <fcntl.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <unistd.h>

#include <filesystem>

namespace quorin::videoeditor {

class FolderOpenHold {
 public:
  explicit FolderOpenHold(const std::filesystem::path& folder)
      : descriptor_(fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_CLOEXEC)) {
    if (descriptor_ >= 0 &&
        fanotify_mark(descriptor_, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_ONDIR, AT_FDCWD, folder.c_str()) != 0) {
      ::close(descriptor_);
      descriptor_ = -1;
    }
  }
  // Closing the group lets every held opener go.
  ~FolderOpenHold() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  FolderOpenHold(const FolderOpenHold&) = delete;
  FolderOpenHold& operator=(const FolderOpenHold&) = delete;

  bool available() const { return descriptor_ >= 0; }

  // Waits until someone opens the folder (a minute at most, against a
  // hang); that opener now waits for `release`. False when nobody came.
  bool awaitOpen() {
    pollfd ready{descriptor_, POLLIN, 0};
    if (poll(&ready, 1, 60'000) != 1) return false;
    return read(descriptor_, &held_, sizeof held_) == static_cast<ssize_t>(sizeof held_) && held_.fd >= 0;
  }

  void release() {
    const fanotify_response allow{held_.fd, FAN_ALLOW};
    if (write(descriptor_, &allow, sizeof allow) != static_cast<ssize_t>(sizeof allow)) return;
    ::close(held_.fd);
    held_.fd = -1;
  }

 private:
  int descriptor_;
  fanotify_event_metadata held_{};
};

}  // namespace quorin::videoeditor
