#include "video-editor/JobFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "foundation/NSError.h"
#include "foundation/NSFileManager.h"
#include "foundation/POSIXError.h"
#include "video-editor/JobDirectory.h"

namespace quorin::videoeditor {

namespace {

constexpr foundation::NSFileAttributes kOwnerOnly{
    .NSFileProtectionKey = foundation::NSFileProtectionType::NSFileProtectionComplete};

int openFolder(const std::filesystem::path& folder) {
  return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool alreadyThere(const foundation::NSError& error) {
  return error.domain() == foundation::NSPOSIXErrorDomain && error.code() == EEXIST;
}

// The lock of the folder that holds the job folders, waited for and held
// while the object lives.
class JobsFolderLock {
 public:
  JobsFolderLock(const std::filesystem::path& folder, int operation) : descriptor_(openFolder(folder)) {
    while (descriptor_ >= 0 && ::flock(descriptor_, operation) != 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      ::close(std::exchange(descriptor_, -1));
    }
    if (descriptor_ < 0 && error_ == 0) error_ = errno;
  }
  ~JobsFolderLock() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  JobsFolderLock(const JobsFolderLock&) = delete;
  JobsFolderLock& operator=(const JobsFolderLock&) = delete;

  bool held() const { return descriptor_ >= 0; }
  int error() const { return error_; }

 private:
  int descriptor_;
  int error_ = 0;
};

// True when the folder at `path` is the one open as `descriptor`.
bool sameFolder(int descriptor, const std::filesystem::path& path) {
  struct stat opened {};
  struct stat current {};
  return ::fstat(descriptor, &opened) == 0 && ::lstat(path.c_str(), &current) == 0 &&
         opened.st_dev == current.st_dev && opened.st_ino == current.st_ino;
}

// `flock` that goes on when a signal interrupts it.
int lockRetrying(int descriptor, int operation) {
  int result = 0;
  while ((result = ::flock(descriptor, operation)) != 0 && errno == EINTR) {
  }
  return result;
}

// Locks an open job folder exclusively unless a running job holds it. A job
// holds its folder exclusively for as long as it runs; a sweep holds it
// shared for an instant. So when a shared lock can be had no job holds it
// (and none takes a folder that exists), and the exclusive lock comes once
// the sweeps are done.
bool lockExclusivelyUnlessRunning(int descriptor) {
  if (lockRetrying(descriptor, LOCK_EX | LOCK_NB) == 0) return true;
  if (lockRetrying(descriptor, LOCK_SH | LOCK_NB) != 0) return false;
  // Let go first: two releases waiting with a shared lock each would wait
  // for each other.
  lockRetrying(descriptor, LOCK_UN);
  return lockRetrying(descriptor, LOCK_EX) == 0;
}

}  // namespace

std::optional<JobFolderLock> JobFolderLock::create(const std::filesystem::path& path) {
  auto& files = foundation::NSFileManager::defaultManager();
  const std::filesystem::path parent = path.parent_path();
  if (!files.fileExistsAtPath(parent)) {
    try {
      files.createDirectoryAtURL(foundation::URL::fileURLWithPath(parent.string()), true, kOwnerOnly);
    } catch (const foundation::NSError& error) {
      if (!alreadyThere(error)) throw;  // another host made it meanwhile
    }
  }

  const JobsFolderLock making(parent, LOCK_EX);
  if (!making.held()) throw foundation::posixError(making.error(), "lock the folder", parent.string());
  try {
    // One atomic step: of two hosts making the same folder, one succeeds.
    files.createDirectoryAtURL(foundation::URL::fileURLWithPath(path.string()), false, kOwnerOnly);
  } catch (const foundation::NSError& error) {
    if (alreadyThere(error)) return std::nullopt;
    throw;
  }
  const int descriptor = openFolder(path);
  if (descriptor < 0 || ::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (descriptor >= 0) ::close(descriptor);
    ::rmdir(path.c_str());
    throw foundation::posixError(error, "lock the folder", path.string());
  }
  return JobFolderLock(descriptor);
}

std::optional<JobFolderLock> JobFolderLock::lockUnowned(const std::filesystem::path& folder) {
  return lockIfUnowned(folder, true);
}

std::optional<JobFolderLock> JobFolderLock::lockUnownedShared(const std::filesystem::path& folder) {
  return lockIfUnowned(folder, false);
}

std::optional<JobFolderLock> JobFolderLock::lockIfUnowned(const std::filesystem::path& folder, bool exclusive) {
  const JobsFolderLock checking(folder.parent_path(), LOCK_SH);
  if (!checking.held()) return std::nullopt;
  const int descriptor = openFolder(folder);
  if (descriptor < 0) return std::nullopt;
  JobFolderLock lock(descriptor);
  const bool locked = exclusive ? lockExclusivelyUnlessRunning(descriptor)
                                : lockRetrying(descriptor, LOCK_SH | LOCK_NB) == 0;
  if (!locked) return std::nullopt;
  // Its owner may have deleted it between the opening and the locking.
  if (!sameFolder(descriptor, folder)) return std::nullopt;
  return lock;
}

JobFolderLock::JobFolderLock(JobFolderLock&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

JobFolderLock& JobFolderLock::operator=(JobFolderLock&& other) noexcept {
  if (this != &other) {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = std::exchange(other.descriptor_, -1);
  }
  return *this;
}

JobFolderLock::~JobFolderLock() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

void deleteJobFolder(const std::filesystem::path& folder) {
  std::error_code ignored;
  // The output first: a deletion cut short (a power cut) then never leaves
  // an output alone, which would look like a finished job's.
  std::filesystem::remove(folder / kOutputFileName, ignored);
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace quorin::videoeditor
