#pragma once

// Job folders shared between hosts. A job folder is made atomically and,
// while its job runs, held through an advisory lock (flock) on the folder,
// so that another host using the same caches directory never takes it for
// one left behind. The folder that holds the job folders has a lock of its
// own for the moment between making a job folder and locking it: a host
// making one holds it exclusively, a host about to delete a folder that it
// does not own holds it shared while it locks that folder. A running job
// holds its folder exclusively; a start-up sweep holds the folders it looks
// at shared, for an instant, so that a release can tell it from a job and
// wait for it.
//
// Contract:
// - `create` makes the folder (owner-only, with its missing parents) and
//   locks it exclusively. It answers nothing when anything is already at the
//   path, and throws the file system's error when the folder cannot be made
//   or locked.
// - `lockUnowned` locks a folder exclusively unless a running job holds it:
//   it waits for sweeps that hold it shared. `lockUnownedShared` locks it
//   shared unless a running job (or a release) holds it, without waiting.
//   Both answer nothing when there is no folder at the path (a link is none)
//   or when a job of this or another process holds it.
// - The lock lasts as long as the object (move-only); the end of the
//   process, however it comes, releases it.
// - `deleteJobFolder` deletes a folder with everything in it, ignoring
//   errors; its caller holds the folder's lock.
// Threads: any; one owner per object. `create` and both `lockUnowned...`
// may wait for another host that is making or locking a folder, and
// `lockUnowned` for a sweep, never for a job.

#include <filesystem>
#include <optional>

namespace quorin::videoeditor {

class JobFolderLock {
 public:
  static std::optional<JobFolderLock> create(const std::filesystem::path& folder);
  static std::optional<JobFolderLock> lockUnowned(const std::filesystem::path& folder);
  static std::optional<JobFolderLock> lockUnownedShared(const std::filesystem::path& folder);

  JobFolderLock(JobFolderLock&& other) noexcept;
  JobFolderLock& operator=(JobFolderLock&& other) noexcept;
  ~JobFolderLock();

 private:
  explicit JobFolderLock(int descriptor) : descriptor_(descriptor) {}
  static std::optional<JobFolderLock> lockIfUnowned(const std::filesystem::path& folder, bool exclusive);

  int descriptor_;
};

void deleteJobFolder(const std::filesystem::path& folder);

}  // namespace quorin::videoeditor
