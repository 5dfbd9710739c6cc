#include "video-editor/AbandonedJobs.h"

#include <filesystem>
#include <vector>

#include "video-editor/JobDirectory.h"
#include "video-editor/JobFolderLock.h"

namespace quorin::videoeditor {

namespace {

namespace fs = std::filesystem;

bool holdsFinishedExport(const fs::path& folder) {
  std::error_code error;
  std::size_t entries = 0;
  bool output = false;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    ++entries;
    output = entry->path().filename() == kOutputFileName && entry->symlink_status(error).type() == fs::file_type::regular;
  }
  return !error && entries == 1 && output;
}

}  // namespace

void removeAbandonedJobFolders() {
  fs::path jobs;
  try {
    jobs = *jobsDirectory(false).path();
  } catch (const std::exception&) {
    return;  // no caches directory: nothing was left
  }
  std::vector<fs::path> folders;
  std::error_code error;
  for (fs::directory_iterator entry(jobs, error), end; !error && entry != end; entry.increment(error)) {
    if (isValidJobId(entry->path().filename().string())) folders.push_back(entry->path());
  }
  for (const fs::path& folder : folders) {
    // Shared, so that a release of the folder meanwhile waits for the sweep
    // instead of taking it for a running job's and leaving it.
    const auto held = JobFolderLock::lockUnownedShared(folder);
    if (held && !holdsFinishedExport(folder)) deleteJobFolder(folder);
  }
}

}  // namespace quorin::videoeditor
