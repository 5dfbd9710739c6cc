#include "foundation/StandardStreams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace foundation {

void openStandardStreams() {
  for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
    if (fcntl(stream, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free number is `stream` itself, the streams below it being
    // open by now.
    const int opened = open("/dev/null", O_RDWR);
    if (opened < 0) throw std::system_error(errno, std::generic_category(), "cannot open /dev/null");
    if (opened != stream) {
      close(opened);
      throw std::system_error(EBADF, std::generic_category(), "cannot open the standard streams");
    }
  }
}

}  // namespace foundation
