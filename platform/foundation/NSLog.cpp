/*
 * Escapes the message outside the lock, then writes the line under a process-wide mutex, looping
 * over partial writes; a write error or a zero count drops the rest silently.
 */
#include "foundation/NSLog.h"

#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>

#include "foundation/EscapedText.h"

namespace foundation {

void NSLog(std::string_view message) {
  const std::string line = escapeControlCharacters(message) + '\n';
  static std::mutex writing;
  std::lock_guard lock(writing);
  size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace foundation
