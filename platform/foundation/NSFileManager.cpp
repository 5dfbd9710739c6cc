/*
 * Maps the file-manager calls onto POSIX. Each URL is reduced to its local path, or EINVAL.
 * Folders are made one component at a time with an exact mode, and a file's mode comes from the
 * requested protection or from its parent folder. The caches location is computed again on every
 * call, so the manager keeps no state.
 */
#include "foundation/NSFileManager.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "foundation/POSIXError.h"

namespace foundation {

namespace {

constexpr const char* kApplicationFolder = "quorin";

std::string homeDirectory() {
  // Only an absolute HOME is taken; a relative or empty one falls through to the password
  // database, and with neither the call throws ENOENT.
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
  throw NSError(NSPOSIXErrorDomain, ENOENT, "cannot find the caches directory: the user has no home folder");
}

std::filesystem::path cachesDirectory() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/') {
    return std::filesystem::path(xdg) / kApplicationFolder;
  }
  return std::filesystem::path(homeDirectory()) / ".cache" / kApplicationFolder;
}

std::string localPath(const URL& url) {
  auto path = url.path();
  if (!path) throw NSError(NSPOSIXErrorDomain, EINVAL, "not a local file URL: " + url.absoluteString());
  return *path;
}

mode_t folderMode(const NSFileAttributes& attributes) {
  return attributes.NSFileProtectionKey ? 0700 : 0755;
}

bool isFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Makes one folder with exactly `mode` (whatever the umask says). A parent
// folder that another thread or process made meanwhile is no failure.
void makeFolder(const std::string& path, mode_t mode, bool existingFolderIsFine) {
  if (mkdir(path.c_str(), mode) != 0) {
    const int error = errno;
    // EEXIST counts as success only when the caller allows it and what is there is a folder (stat
    // follows a link to one); a file in the way still throws.
    if (error == EEXIST && existingFolderIsFine && isFolder(path)) return;
    throw posixError(error, "create the folder", path);
  }
  // chmod after mkdir because the umask may have cleared bits of `mode`, e.g. 0755 under umask 077
  // comes out 0700.
  if (chmod(path.c_str(), mode) != 0) throw posixError(errno, "protect the folder", path);
}

}  // namespace

NSFileManager& NSFileManager::defaultManager() {
  static NSFileManager manager;
  return manager;
}

URL NSFileManager::URLForDirectory(NSSearchPathDirectory, bool create) {
  const auto caches = cachesDirectory();
  if (create) {
    std::filesystem::path partial;
    // Walks every component, e.g. /home/u/.cache/quorin gives /, /home, /home/u and so on; folders
    // that exist keep their mode, and only missing ones are made 0700.
    for (const auto& part : caches) {
      partial /= part;
      if (!isFolder(partial.string())) makeFolder(partial.string(), 0700, true);
    }
  }
  return URL::fileURLWithPath(caches.string());
}

void NSFileManager::createDirectoryAtURL(const URL& url, bool withIntermediateDirectories,
                                         const NSFileAttributes& attributes) {
  const std::filesystem::path path = localPath(url);
  const mode_t mode = folderMode(attributes);
  if (withIntermediateDirectories) {
    std::filesystem::path partial;
    for (const auto& part : path.parent_path()) {
      partial /= part;
      if (!isFolder(partial.string())) makeFolder(partial.string(), mode, true);
    }
  }
  // The last folder is made with existingFolderIsFine false, so anything already at the path
  // throws EEXIST.
  makeFolder(path.string(), mode, false);
}

bool NSFileManager::fileExistsAtPath(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

void NSFileManager::removeItemAtURL(const URL& url) {
  const std::string path = localPath(url);
  // Checked first because remove_all reports a missing path as zero items removed, not as an
  // error.
  if (!fileExistsAtPath(path)) throw posixError(ENOENT, "remove", path);
  std::error_code error;
  std::filesystem::remove_all(path, error);
  if (error) throw posixError(error.value(), "remove", path);
}

bool NSFileManager::createFileAtPath(const std::string& path, const std::string& contents,
                                     const NSFileAttributes& attributes) {
  const std::filesystem::path file(path);
  struct stat folder {};
  const bool ownerOnlyFolder = stat(file.parent_path().c_str(), &folder) == 0 && (folder.st_mode & 077) == 0;
  const mode_t mode = attributes.NSFileProtectionKey || ownerOnlyFolder ? 0600 : 0644;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) return false;
  // fchmod sets the mode even when the file already existed (O_TRUNC keeps its old mode) or when
  // the umask cut it.
  bool written = fchmod(fd, mode) == 0;
  for (std::size_t at = 0; written && at < contents.size();) {
    const ssize_t count = write(fd, contents.data() + at, contents.size() - at);
    if (count < 0 && errno == EINTR) continue;
    // A zero-byte write ends the loop as a failure, as an error does; the descriptor is still
    // closed.
    written = count > 0;
    if (written) at += static_cast<std::size_t>(count);
  }
  return close(fd) == 0 && written;
}

}  // namespace foundation
