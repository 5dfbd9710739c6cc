/*
 * Tracks jobs under one mutex: running jobs with their folder locks, stop marks, ids whose folders
 * are being deleted, and each export's cancel hook. A job passes through reserveJob, then
 * throwIfStopped and registerExporter while it works, then finishJob. stopJob and close may come
 * at any time and only mark and cancel a running job, leaving its own finishJob to delete. Disk
 * work and export cancellation run outside the mutex.
 */
#include "video-editor/JobRegistry.h"

#include <vector>

#include "appframework/Task.h"
#include "foundation/NSFileManager.h"
#include "video-editor/EditError.h"
#include "video-editor/JobDirectory.h"

namespace quorin::videoeditor {

namespace {

// The release of a job that is not running: deletes its folder, and one that
// an earlier version named by the given spelling, unless a job of another
// host holds them.
void deleteFoldersOf(const std::string& jobId, const foundation::URL& folder) {
  const std::filesystem::path path = *folder.path();
  std::vector<std::filesystem::path> folders{path};
  // When the given spelling differs from the canonical one, such as upper-case hex digits, the
  // folder named by that spelling is tried too; folders a job holds are skipped.
  if (path.filename() != jobId) folders.push_back(path.parent_path() / jobId);
  for (const auto& each : folders) {
    if (const auto held = JobFolderLock::lockUnowned(each)) deleteJobFolder(each);
  }
}

}  // namespace

foundation::URL JobRegistry::reserveJob(const std::string& jobId) {
  const foundation::URL folder = jobDirectory(jobId);
  const std::string id = canonicalJobId(jobId);
  {
    std::lock_guard lock(lock_);
    if (closed_) throw EditError(EditError::invalidOperation);
    // Tested before the mark, which then belongs to the running job.
    if (active_.contains(id)) throw EditError(EditError::invalidOperation);
    // A stop that came before the start refuses this start once and is consumed, so a later start
    // of the same id can go ahead.
    if (cancelled_.erase(id) > 0) throw EditError(EditError::invalidOperation);
    if (active_.size() >= maxActiveJobs) throw EditError(EditError::invalidOperation);
    // Its folder is still there.
    if (deleting_.contains(id)) throw EditError(EditError::invalidOperation);
    // Taken, and counted, while its folder is made.
    active_.emplace(id, std::nullopt);
  }

  std::optional<JobFolderLock> held;
  try {
    const std::filesystem::path path = *folder.path();
    // A folder that an earlier version named by this spelling is the job's too.
    const bool earlierFolder =
        jobId != id && foundation::NSFileManager::defaultManager().fileExistsAtPath(path.parent_path() / jobId);
    // With an earlier-spelled folder present no folder is made and held stays empty, so the start
    // is refused below.
    if (!earlierFolder) held = JobFolderLock::create(path);
  } catch (...) {
    // Any failure while making or locking the folder gives back the slot before the error passes
    // on.
    std::lock_guard lock(lock_);
    active_.erase(id);
    throw;
  }
  std::lock_guard lock(lock_);
  if (!held) {
    active_.erase(id);
    throw EditError(EditError::invalidOperation);
  }
  active_.at(id) = std::move(held);
  return folder;
}

void JobRegistry::throwIfStopped(const std::string& jobId) const {
  const std::string id = canonicalJobId(jobId);
  std::lock_guard lock(lock_);
  if (closed_ || cancelled_.contains(id)) throw appframework::CancellationError();
}

void JobRegistry::registerExporter(Exporter exporter, const std::string& jobId) {
  const std::string id = canonicalJobId(jobId);
  std::lock_guard lock(lock_);
  if (closed_ || cancelled_.contains(id)) throw appframework::CancellationError();
  exporters_.insert_or_assign(id, std::move(exporter));
}

JobRegistry::JobEnd JobRegistry::finishJob(const std::string& jobId, const foundation::URL& folder, bool keepOutput) {
  const std::string id = canonicalJobId(jobId);
  // Released after the registry's lock.
  Exporter released;
  std::optional<JobFolderLock> held;
  JobEnd end = JobEnd::kept;
  {
    std::lock_guard lock(lock_);
    // Erasing the mark reports each stop once and keeps it from refusing a later start of the id.
    const bool stopped = cancelled_.erase(id) > 0 || closed_;
    if (auto found = active_.find(id); found != active_.end()) {
      held = std::move(found->second);
      active_.erase(found);
    }
    if (auto found = exporters_.find(id); found != exporters_.end()) {
      released = std::move(found->second);
      exporters_.erase(found);
    }
    // Returning here leaves the folder on disk; the folder lock and the exporter are dropped after
    // the mutex is let go.
    if (keepOutput && !stopped) return JobEnd::kept;
    deleting_.insert(id);
    end = stopped ? JobEnd::stopped : JobEnd::deleted;
  }
  // The folder lock is still held and the id is in deleting_, so no new start or release acts on
  // the folder meanwhile.
  deleteJobFolder(*folder.path());
  held.reset();
  std::lock_guard lock(lock_);
  deleting_.erase(id);
  return end;
}

void JobRegistry::stopJob(const std::string& jobId, bool release) {
  std::optional<foundation::URL> folder;
  try {
    folder = jobDirectory(jobId);
  } catch (const std::exception&) {
    return;
  }
  const std::string id = canonicalJobId(jobId);

  bool deleteFolders = false;
  std::function<void()> cancelExport;
  std::shared_ptr<void> session;
  {
    std::lock_guard lock(lock_);
    const bool running = active_.contains(id);
    // Only a job that is not running is deleted here; a running one is marked, and its own
    // finishJob deletes it.
    if (release && !running) {
      cancelled_.erase(id);
      // A folder that is being deleted already needs nothing more.
      deleteFolders = deleting_.insert(id).second;
    } else if (running || cancelled_.size() < maxCancelledIds) {
      cancelled_.insert(id);
      if (auto found = exporters_.find(id); found != exporters_.end()) {
        session = found->second.session;
        cancelExport = found->second.cancelExport;
      }
    }
  }
  if (cancelExport) cancelExport();
  if (deleteFolders) {
    deleteFoldersOf(jobId, *folder);
    std::lock_guard lock(lock_);
    deleting_.erase(id);
  }
}

void JobRegistry::close() {
  std::vector<Exporter> running;
  {
    std::lock_guard lock(lock_);
    // After this every reserve, stop test and registration fails; registered exports are cancelled
    // outside the mutex.
    closed_ = true;
    for (const auto& [jobId, exporter] : exporters_) running.push_back(exporter);
  }
  for (const auto& exporter : running) exporter.cancelExport();
}

}  // namespace quorin::videoeditor
