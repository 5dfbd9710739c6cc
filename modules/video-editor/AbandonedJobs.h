#pragma once

// Job folders that a host left behind when it ended in the middle of its jobs
// (killed, or the power cut): the private copy of a source, a partial output.
//
// Contract: `removeAbandonedJobFolders` deletes every job folder (named by a
// job id, in any letter case) that no running job of any host holds (see
// JobFolderLock.h) and that does not hold a finished export, which is the
// output "edited.mp4" alone: such an output awaits `release` and stays.
// Whatever else is in the folder of job folders stays too. It never fails (a
// folder it cannot read or delete stays) and makes no folder.
// Threads: any; it may wait a moment for another host that is making or
// locking a job folder, never for a job.

namespace quorin::videoeditor {

void removeAbandonedJobFolders();

}  // namespace quorin::videoeditor
