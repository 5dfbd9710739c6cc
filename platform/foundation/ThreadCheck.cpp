#include "foundation/ThreadCheck.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace foundation {

void reportWrongThread(const std::source_location& caller, std::string_view requiredThread) {
  // One write, so that the line stays whole while other threads print.
  const std::string line = "quorin-host: " + std::string(caller.function_name()) + " (" + caller.file_name() + ":" +
                           std::to_string(caller.line()) + ") must run on " + std::string(requiredThread) +
                           ", but was called on another thread\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  std::abort();
}

}  // namespace foundation
