#include "video-editor/JobRegistry.h"

#include <optional>
#include <vector>

#include "appframework/Task.h"
#include "foundation/NSFileManager.h"
#include "video-editor/EditError.h"
#include "video-editor/JobDirectory.h"

namespace quorin::videoeditor {

namespace {

void deleteFolder(const foundation::URL& folder) {
  try {
    foundation::NSFileManager::defaultManager().removeItemAtURL(folder);
  } catch (const std::exception&) {
    // A folder that is missing or cannot be removed is no failure of the job.
  }
}

}  // namespace

foundation::URL JobRegistry::reserveJob(const std::string& jobId) {
  const foundation::URL folder = jobDirectory(jobId);
  auto& fileManager = foundation::NSFileManager::defaultManager();

  std::lock_guard lock(lock_);
  if (closed_) throw EditError(EditError::invalidOperation);
  // Tested before the mark, which then belongs to the running job.
  if (active_.contains(jobId)) throw EditError(EditError::invalidOperation);
  if (cancelled_.erase(jobId) > 0) throw EditError(EditError::invalidOperation);
  if (active_.size() >= maxActiveJobs) throw EditError(EditError::invalidOperation);
  if (fileManager.fileExistsAtPath(*folder.path())) throw EditError(EditError::invalidOperation);
  fileManager.createDirectoryAtURL(
      folder, true, {.NSFileProtectionKey = foundation::NSFileProtectionType::NSFileProtectionComplete});
  active_.insert(jobId);
  return folder;
}

void JobRegistry::throwIfStopped(const std::string& jobId) const {
  std::lock_guard lock(lock_);
  if (closed_ || cancelled_.contains(jobId)) throw appframework::CancellationError();
}

void JobRegistry::registerExporter(Exporter exporter, const std::string& jobId) {
  std::lock_guard lock(lock_);
  if (closed_ || cancelled_.contains(jobId)) throw appframework::CancellationError();
  exporters_.insert_or_assign(jobId, std::move(exporter));
}

JobRegistry::JobEnd JobRegistry::finishJob(const std::string& jobId, const foundation::URL& folder, bool keepOutput) {
  Exporter released;
  std::lock_guard lock(lock_);
  const bool stopped = cancelled_.erase(jobId) > 0 || closed_;
  active_.erase(jobId);
  if (auto found = exporters_.find(jobId); found != exporters_.end()) {
    released = std::move(found->second);
    exporters_.erase(found);
  }
  if (keepOutput && !stopped) return JobEnd::kept;
  deleteFolder(folder);
  return stopped ? JobEnd::stopped : JobEnd::deleted;
}

void JobRegistry::stopJob(const std::string& jobId, bool release) {
  std::optional<foundation::URL> folder;
  try {
    folder = jobDirectory(jobId);
  } catch (const std::exception&) {
    return;
  }

  std::function<void()> cancelExport;
  std::shared_ptr<void> session;
  {
    std::lock_guard lock(lock_);
    const bool running = active_.contains(jobId);
    if (!running && release) {
      cancelled_.erase(jobId);
      deleteFolder(*folder);
      return;
    }
    if (!running && cancelled_.size() >= maxCancelledIds) return;
    cancelled_.insert(jobId);
    if (auto found = exporters_.find(jobId); found != exporters_.end()) {
      session = found->second.session;
      cancelExport = found->second.cancelExport;
    }
  }
  if (cancelExport) cancelExport();
}

void JobRegistry::close() {
  std::vector<Exporter> running;
  {
    std::lock_guard lock(lock_);
    closed_ = true;
    for (const auto& [jobId, exporter] : exporters_) running.push_back(exporter);
  }
  for (const auto& exporter : running) exporter.cancelExport();
}

}  // namespace quorin::videoeditor
