/*
 * Creates or adopts the benchmark's folder, and points XDG_CACHE_HOME at its cache subfolder,
 * replacing any earlier value.
 */
#include "bench/BenchFolder.h"

#include <unistd.h>

#include <cstdlib>

namespace bench {

BenchFolder::BenchFolder(const char* given, const std::string& name)
    : path_(given ? std::filesystem::path(given)
                  : std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()))),
      owned_(given == nullptr) {
  std::filesystem::create_directories(path_);
  setenv("XDG_CACHE_HOME", (path_ / "cache").c_str(), 1);
}

BenchFolder::~BenchFolder() {
  std::error_code ignored;
  // The error_code overload reports failures instead of throwing, so a folder that cannot be fully
  // removed does not throw from the destructor.
  if (owned_) std::filesystem::remove_all(path_, ignored);
}

}  // namespace bench
