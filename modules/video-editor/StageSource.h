#pragma once

// Source staging: the job's private copy of the caller's video file, and its
// fingerprint, made in one pass.
//
// Contract of `stageSource`:
// - The source URI must be a file URL (parsed by liburiparser and
//   percent-decoded) without a host ("localhost" too is refused), user
//   information or port that names a regular file; its extension, lower-cased, must be mp4, m4v or mov.
// - The copy is "source." plus that extension in the job folder. The file is
//   read in chunks of 131,072 bytes; each chunk is preceded by the stop test,
//   the first must hold at least 12 bytes with "ftyp" at bytes 4 to 7 before
//   anything is written, the total may not pass `JobRegistry::maxBytes`
//   (checked before the chunk that would pass it is written), and each chunk
//   is written and fed to SHA-256. An empty source is refused.
// - Failures: EditError invalidSource (URI unusable, not a regular file, copy
//   not created, too large, empty) or unsupportedVideo (extension, short or
//   foreign first chunk); the cancellation failure; the file system's errors
//   (a missing source, reading, writing) unchanged.
// - It never deletes: a failure leaves the partial copy for the caller's
//   `finishJob` to delete with the folder. Both files are closed on every path.
// Threads: reads, tests and writes on the caller's thread (the job's
// staging thread, see EditJobs.h) while a thread of its own hashes the chunks already written; that
// thread ends before `stageSource` returns or throws. Takes the registry's
// lock only inside the stop test, never while reading, writing or hashing.
// Memory stays at sixteen chunks (2 MiB) whatever the file size.

#include <string>

#include "foundation/URL.h"
#include "video-editor/JobRegistry.h"

namespace quorin::videoeditor {

struct StagedSource {
  foundation::URL sourceCopy;
  std::string fingerprint;  // hexDigest of the SHA-256 of the source's bytes
};

inline constexpr std::size_t copyChunkSize = 131'072;

StagedSource stageSource(const JobRegistry& registry, const std::string& jobId, const std::string& sourceUri,
                         const foundation::URL& jobFolder);

}  // namespace quorin::videoeditor
