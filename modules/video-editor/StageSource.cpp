#include "video-editor/StageSource.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "common/HexDigest.h"
#include "foundation/ASCIILowercase.h"
#include "foundation/NSFileHandle.h"
#include "foundation/NSFileManager.h"
#include "foundation/URLResourceValues.h"
#include "video-editor/ChunkHasher.h"
#include "video-editor/EditError.h"

namespace quorin::videoeditor {

namespace {

const std::array<std::string, 3> kAcceptedExtensions = {"mp4", "m4v", "mov"};

// Chunks read and written ahead of the hash, 2 MiB in all: enough for either
// thread to ride out the other's pauses (fewer measurably slowed staging).
constexpr std::size_t kChunksAhead = 16;

// The source as a local file URL, or invalidSource: an authority, if any,
// names no host, user or port.
foundation::URL localFileURL(const std::string& sourceUri) {
  const auto url = foundation::URL::URLWithString(sourceUri);
  if (!url || !url->isFileURL()) throw EditError(EditError::invalidSource);
  if (const auto host = url->host(); host && !host->empty()) throw EditError(EditError::invalidSource);
  if (url->user() || url->port()) throw EditError(EditError::invalidSource);
  if (!url->path()) throw EditError(EditError::invalidSource);
  return *url;
}

bool startsWithFileTypeBox(std::span<const std::uint8_t> chunk) {
  return chunk.size() >= 12 && std::memcmp(chunk.data() + 4, "ftyp", 4) == 0;
}

}  // namespace

StagedSource stageSource(const JobRegistry& registry, const std::string& jobId, const std::string& sourceUri,
                         const foundation::URL& jobFolder) {
  const foundation::URL source = localFileURL(sourceUri);
  if (foundation::isRegularFileResourceValue(source) != true) throw EditError(EditError::invalidSource);
  const std::string extension = foundation::asciiLowercased(source.pathExtension());
  if (std::find(kAcceptedExtensions.begin(), kAcceptedExtensions.end(), extension) == kAcceptedExtensions.end()) {
    throw EditError(EditError::unsupportedVideo);
  }

  const foundation::URL sourceCopy = jobFolder.URLByAppendingPathComponent("source." + extension);
  if (!foundation::NSFileManager::defaultManager().createFileAtPath(*sourceCopy.path(), "", {})) {
    throw EditError(EditError::invalidSource);
  }
  // The handles close themselves on every way out.
  const auto reader = foundation::NSFileHandle::fileHandleForReadingFromURL(source);
  const auto writer = foundation::NSFileHandle::fileHandleForWritingToURL(sourceCopy);

  // This thread reads, tests and writes each chunk; the hasher's thread
  // hashes the chunks already written meanwhile, and is joined on every way
  // out.
  ChunkHasher hash(copyChunkSize, kChunksAhead);
  std::int64_t total = 0;
  for (bool first = true;; first = false) {
    const auto chunk = reader->readDataIntoBuffer(hash.nextBuffer());
    if (chunk.empty()) break;
    registry.throwIfStopped(jobId);
    if (first && !startsWithFileTypeBox(chunk)) throw EditError(EditError::unsupportedVideo);
    total += static_cast<std::int64_t>(chunk.size());
    if (total > JobRegistry::maxBytes) throw EditError(EditError::invalidSource);
    writer->writeData(chunk);
    hash.queue(chunk);
  }
  if (total < 1) throw EditError(EditError::invalidSource);

  const std::string fingerprint = hexDigest(hash.finalize());
  reader->closeFile();
  writer->closeFile();
  return {sourceCopy, fingerprint};
}

}  // namespace quorin::videoeditor
