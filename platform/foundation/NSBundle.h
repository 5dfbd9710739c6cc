#pragma once

// The application package: a folder that holds the bundle and its resources.
//
// Contract: `mainBundle()` is the package folder that the process was started
// with (`setMainBundlePath`, called once by the launch code before anything
// asks). `URLForResource` answers the file URL of "<name>.<extension>" inside
// the folder when it is a regular file, else empty (a name holding a slash or
// a NUL character names nothing, so no name reaches outside the folder); it looks at the disk on
// every call, so a resource added or removed later is seen.
// Threads: any thread, once the main bundle path is set.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "foundation/URL.h"

namespace foundation {

class NSBundle {
 public:
  explicit NSBundle(std::filesystem::path folder) : folder_(std::move(folder)) {}

  static std::shared_ptr<NSBundle> mainBundle();
  static void setMainBundlePath(const std::filesystem::path& folder);

  const std::filesystem::path& bundlePath() const { return folder_; }
  std::optional<URL> URLForResource(const std::string& name, const std::string& extension) const;
  // The local path of the same resource, or empty.
  std::optional<std::string> pathForResource(const std::string& name, const std::string& extension) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace foundation
