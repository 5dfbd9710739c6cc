#include "video-editor/JobDirectory.h"

#include "crypto/UUID.h"
#include "foundation/ASCIILowercase.h"
#include "foundation/NSFileManager.h"
#include "video-editor/EditError.h"

namespace quorin::videoeditor {

bool isValidJobId(const std::string& jobId) {
  const auto uuid = crypto::UUID::UUIDWithString(jobId);
  return uuid && foundation::asciiLowercased(uuid->UUIDString()) == foundation::asciiLowercased(jobId);
}

foundation::URL jobDirectory(const std::string& jobId) {
  if (!isValidJobId(jobId)) throw EditError(EditError::invalidOperation);
  const auto caches = foundation::NSFileManager::defaultManager().URLForDirectory(
      foundation::NSSearchPathDirectory::NSCachesDirectory, true);
  return caches.URLByAppendingPathComponent("quorin-video-edits-v1").URLByAppendingPathComponent(jobId);
}

}  // namespace quorin::videoeditor
