/*
 * Keeps the process-wide main bundle in a shared pointer that is read and replaced atomically. It
 * resolves resource names to regular files inside a bundle's folder.
 */
#include "foundation/NSBundle.h"

#include <atomic>
#include <system_error>

namespace foundation {

namespace {
std::shared_ptr<NSBundle>& mainBundleSlot() {
  // Until setMainBundlePath runs, the main bundle is the working directory at the first call.
  static std::shared_ptr<NSBundle> bundle = std::make_shared<NSBundle>(std::filesystem::current_path());
  return bundle;
}
}  // namespace

std::shared_ptr<NSBundle> NSBundle::mainBundle() {
  return std::atomic_load(&mainBundleSlot());
}

void NSBundle::setMainBundlePath(const std::filesystem::path& folder) {
  // Callers still holding the previous bundle keep it alive; a relative folder is resolved against
  // the current directory now.
  std::atomic_store(&mainBundleSlot(), std::make_shared<NSBundle>(std::filesystem::absolute(folder)));
}

std::optional<URL> NSBundle::URLForResource(const std::string& name, const std::string& extension) const {
  const auto unsafe = [](const std::string& part) {
    return part.find('/') != std::string::npos || part.find('\0') != std::string::npos;
  };
  if (name.empty() || unsafe(name) || unsafe(extension)) return std::nullopt;
  // Example: name "icon" with extension "png" looks for folder/icon.png; an empty extension looks
  // for the bare name.
  const auto file = folder_ / (extension.empty() ? name : name + "." + extension);
  std::error_code error;
  // The error_code overload makes a missing or unreadable file answer empty instead of throwing.
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  return URL::fileURLWithPath(file.lexically_normal().string());
}

std::optional<std::string> NSBundle::pathForResource(const std::string& name, const std::string& extension) const {
  const auto url = URLForResource(name, extension);
  return url ? url->path() : std::nullopt;
}

}  // namespace foundation
