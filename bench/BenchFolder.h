#pragma once

// The folder a benchmark works in: the one named on its command line, kept
// afterwards for inspection, or else a new folder under the temporary
// directory, deleted with this object. The editor's caches (XDG_CACHE_HOME)
// are placed in it, for this process and the children it starts.
// Threads: make and destroy it on the main thread before and after the work.

#include <filesystem>
#include <string>

namespace bench {

class BenchFolder {
 public:
  // `given` may be null; `name` prefixes a new folder's name.
  BenchFolder(const char* given, const std::string& name);
  ~BenchFolder();
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

  std::filesystem::path operator/(const std::string& entry) const { return path_ / entry; }

 private:
  std::filesystem::path path_;
  bool owned_;
};

}  // namespace bench
