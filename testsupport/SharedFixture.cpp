/*
 * Gives every test process the same fixture file and makes it at most once. The file's name
 * carries a hash of the recipe, and an existing file is returned without taking a lock. Otherwise
 * an flock on a lock file of the same stem lets only one process make the file at a time. The
 * maker writes to a partial path that is then renamed into place, so the final name never shows a
 * half-written file.
 */
#include "testsupport/SharedFixture.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <stdexcept>

namespace testsupport {

namespace {

// Holds an exclusive lock on a file until it goes.
class FileLock {
 public:
  // O_CREAT lets the first caller create the lock file, and flock blocks until no other process
  // holds it; the lock ends when the descriptor is closed.
  explicit FileLock(const std::filesystem::path& path)
      : descriptor_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (descriptor_ < 0 || ::flock(descriptor_, LOCK_EX) != 0) {
      throw std::runtime_error("cannot lock " + path.string());
    }
  }
  ~FileLock() { ::close(descriptor_); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int descriptor_;
};

}  // namespace

std::filesystem::path sharedFixture(const std::string& name, const std::string& recipe,
                                    const std::function<void(const std::filesystem::path&)>& make) {
  const std::filesystem::path folder = QUORIN_TEST_FIXTURES_DIR;
  std::filesystem::create_directories(folder);
  char digest[17];
  // The recipe's hash, printed as sixteen hex digits, becomes part of the name, so a changed
  // recipe leads to a different file.
  std::snprintf(digest, sizeof digest, "%016zx", std::hash<std::string>{}(recipe));
  const std::filesystem::path named(name);
  const std::string stem = named.stem().string() + "-" + digest;
  const std::filesystem::path file = folder / (stem + named.extension().string());
  if (std::filesystem::exists(file)) return file;

  const FileLock lock(folder / (stem + ".lock"));
  // Checked again under the lock, because another process may have finished the file while this
  // one waited.
  if (std::filesystem::exists(file)) return file;
  // The tool that makes the file may go by its extension.
  const std::filesystem::path partial = folder / (stem + ".partial" + named.extension().string());
  // Removes a partial file left behind by a process that ended while making it.
  std::filesystem::remove(partial);
  try {
    make(partial);
  } catch (...) {
    std::filesystem::remove(partial);
    throw;
  }
  // Rename within one folder replaces in a single step, so the final name shows either no file or
  // the whole file.
  std::filesystem::rename(partial, file);
  return file;
}

}  // namespace testsupport
