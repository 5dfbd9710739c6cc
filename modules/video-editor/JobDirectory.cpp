#include "video-editor/JobDirectory.h"

#include <algorithm>
#include <cctype>

#include "crypto/UUID.h"
#include "foundation/NSFileManager.h"
#include "video-editor/EditError.h"

namespace quorin {

namespace {

std::string lowercased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

bool isValidJobId(const std::string& jobId) {
  const auto uuid = crypto::UUID::UUIDWithString(jobId);
  return uuid && lowercased(uuid->UUIDString()) == lowercased(jobId);
}

foundation::URL jobDirectory(const std::string& jobId) {
  if (!isValidJobId(jobId)) throw EditError(EditError::invalidOperation);
  const auto caches = foundation::NSFileManager::defaultManager().URLForDirectory(
      foundation::NSSearchPathDirectory::NSCachesDirectory, true);
  return caches.URLByAppendingPathComponent("quorin-video-edits-v1").URLByAppendingPathComponent(jobId);
}

}  // namespace quorin
