/*
 * Both values come from one lstat of the URL's local path, made in statusOf. A URL with no local
 * path answers empty without asking the file system, and a failing lstat throws instead of
 * answering empty.
 */
#include "foundation/URLResourceValues.h"

#include <sys/stat.h>

#include <cerrno>

#include "foundation/POSIXError.h"

namespace foundation {

namespace {

std::optional<struct stat> statusOf(const URL& url) {
  const auto path = url.path();
  if (!path) return std::nullopt;
  struct stat info {};
  // lstat rather than stat looks at a symbolic link itself, so a link is never a regular file.
  if (lstat(path->c_str(), &info) != 0) throw posixError(errno, "read the attributes of", *path);
  return info;
}

}  // namespace

std::optional<bool> isRegularFileResourceValue(const URL& url) {
  const auto info = statusOf(url);
  if (!info) return std::nullopt;
  return S_ISREG(info->st_mode);
}

std::optional<std::int64_t> fileSizeResourceValue(const URL& url) {
  const auto info = statusOf(url);
  if (!info || !S_ISREG(info->st_mode)) return std::nullopt;
  return static_cast<std::int64_t>(info->st_size);
}

}  // namespace foundation
