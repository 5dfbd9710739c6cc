/*
 * Validates job ids, derives their lower-case canonical spelling, and builds job folder paths
 * under the caches directory; jobDirectory refuses an invalid id before it makes any path.
 */
#include "video-editor/JobDirectory.h"

#include "crypto/UUID.h"
#include "foundation/ASCIILowercase.h"
#include "foundation/NSFileManager.h"
#include "video-editor/EditError.h"

namespace quorin::videoeditor {

bool isValidJobId(const std::string& jobId) {
  const auto uuid = crypto::UUID::UUIDWithString(jobId);
  // The id must equal the parser's own printed form, compared lower-cased, so any other spelling
  // the parser would accept is refused.
  return uuid && foundation::asciiLowercased(uuid->UUIDString()) == canonicalJobId(jobId);
}

std::string canonicalJobId(const std::string& jobId) { return foundation::asciiLowercased(jobId); }

foundation::URL jobsDirectory(bool create) {
  return foundation::NSFileManager::defaultManager()
      .URLForDirectory(foundation::NSSearchPathDirectory::NSCachesDirectory, create)
      .URLByAppendingPathComponent("quorin-video-edits-v1");
}

foundation::URL jobDirectory(const std::string& jobId) {
  if (!isValidJobId(jobId)) throw EditError(EditError::invalidOperation);
  return jobsDirectory(true).URLByAppendingPathComponent(canonicalJobId(jobId));
}

}  // namespace quorin::videoeditor
