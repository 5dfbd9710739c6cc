/*
 * Checks at start that the process can still open a given number of descriptors. It duplicates
 * standard input until the count is reached or the call fails, closes every probe, then throws
 * with the number it managed.
 */
#include "foundation/FreeDescriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace foundation {

void requireFreeDescriptors(int count) {
  std::vector<int> taken;
  taken.reserve(static_cast<std::size_t>(count));
  int error = 0;
  while (static_cast<int>(taken.size()) < count) {
    // F_DUPFD_CLOEXEC takes the lowest free number from 0 and keeps probes from leaking into
    // children.
    const int fd = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
      error = errno;
      break;
    }
    taken.push_back(fd);
  }
  for (const int fd : taken) close(fd);
  if (error == 0) return;
  throw std::runtime_error("too few file descriptors: the host needs " + std::to_string(count) +
                           " free at start and could open " + std::to_string(taken.size()) + " (" +
                           std::strerror(error) + "; see ulimit -n)");
}

}  // namespace foundation
