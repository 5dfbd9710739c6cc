#pragma once

// The file manager, as the platform's NSFileManager: the user's caches
// directory, folders with data protection, existence tests, removal and
// empty files.
//
// Contract:
// - The caches directory is `$XDG_CACHE_HOME/quorin` when XDG_CACHE_HOME
//   holds an absolute path, else `~/.cache/quorin`.
// - Complete data protection (`NSFileProtectionComplete`) means that only the
//   owner can reach the item: folders made with it are 0700. A file made
//   inside an owner-only folder is 0600, as files inherit their folder's
//   protection; elsewhere it is 0644.
// - Failures are thrown as `NSError` of the POSIX domain (see POSIXError.h),
//   except where a method answers a Boolean as the platform's does.
// - Nothing follows a symbolic link at the last path component: existence
//   tests see the link itself and removal removes the link.
// Threads: any; the object keeps no state.

#include <optional>
#include <string>

#include "foundation/URL.h"

namespace foundation {

enum class NSSearchPathDirectory { NSCachesDirectory };
enum class NSFileProtectionType { NSFileProtectionComplete };

// The attributes a folder or file is made with.
struct NSFileAttributes {
  std::optional<NSFileProtectionType> NSFileProtectionKey;
};

class NSFileManager {
 public:
  static NSFileManager& defaultManager();

  // URLForDirectory:inDomain:appropriateForURL:create:error: for the user
  // domain; with `create` the folder (0700) and its parents are made.
  URL URLForDirectory(NSSearchPathDirectory directory, bool create);
  // createDirectoryAtURL:withIntermediateDirectories:attributes:error:.
  // Without intermediate folders the parent must exist; an item already at
  // the URL is an error either way (EEXIST).
  void createDirectoryAtURL(const URL& url, bool withIntermediateDirectories, const NSFileAttributes& attributes);
  // True when anything (file, folder, link) is at the path.
  bool fileExistsAtPath(const std::string& path);
  // Removes the item and, for a folder, everything in it. A missing item is
  // an error (ENOENT).
  void removeItemAtURL(const URL& url);
  // createFileAtPath:contents:attributes: makes (or empties) a file holding
  // `contents`; answers false when that fails.
  bool createFileAtPath(const std::string& path, const std::string& contents, const NSFileAttributes& attributes);

 private:
  NSFileManager() = default;
};

}  // namespace foundation
