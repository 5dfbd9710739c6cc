#pragma once

// The video editor's job registry: which jobs run, which carry a cancel mark,
// which exporter each exporting job has, and whether the editor is closed.
//
// Contract:
// - One job goes: `reserveJob` (admits it and makes its folder); any number of
//   `throwIfStopped` and at most one `registerExporter`; then exactly one
//   `finishJob` on every path after a successful `reserveJob`. `stopJob` and
//   `close` may come at any time from any thread.
// - A job id names one job in any letter case (see JobDirectory.h): every
//   operation takes any spelling of it.
// - At most `maxActiveJobs` jobs run at once. A cancel of a job that is not
//   running leaves a mark only while fewer than `maxCancelledIds` marks are
//   held; a cancel of a running job always does. A mark makes the running
//   job fail at its next stop test, or makes the next `reserveJob` of that id
//   fail and consumes it.
// - A refused `reserveJob` changes nothing but a consumed mark, and never the
//   mark of a running job (so a second start under a running job's id cannot
//   swallow that job's cancel); it never touches a folder. The folder is made
//   in one atomic step, so of two hosts sharing the caches directory that
//   start one id, one is refused; while its job runs the folder is locked
//   (JobFolderLock.h), so no other host deletes it. `finishJob` deletes the
//   folder unless the output is kept, which needs `keepOutput`, no mark and
//   an open registry, and tells whether the job was stopped. While a folder
//   is being deleted its id is not free: a start of it is refused.
// - `stopJob` with release deletes the folder of a job that is not running
//   (and one an earlier version named by the given spelling), unless a job
//   of another host holds it.
// - After `close` every `reserveJob` is refused, every stop test and
//   `registerExporter` fails with the cancellation failure, and the running
//   exporters are asked to cancel; `stopJob` still works.
// Threads: any. One lock guards the registry's state; decisions are made
// under it, and no file is made, locked or deleted, no exporter told to
// cancel and nothing read, written or hashed while it is held, so `cancel`
// and `release` on the JavaScript thread never wait for another job's
// folder work. No operation calls another under the lock.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "foundation/URL.h"
#include "video-editor/JobFolderLock.h"

namespace quorin::videoeditor {

class JobRegistry {
 public:
  static constexpr std::size_t maxActiveJobs = 2;
  static constexpr std::size_t maxCancelledIds = 128;
  // The byte limit of a source copy, of an inspected file and of an export (200 MiB).
  static constexpr std::int64_t maxBytes = 209'715'200;

  // How `finishJob` ended a job.
  enum class JobEnd {
    kept,     // its output stays in its folder
    deleted,  // its folder is gone
    stopped,  // it was cancelled, released or closed on; its folder is gone
  };

  // Admits the job and makes its folder (owner-only, with any missing
  // parent). Throws EditError invalidOperation for an invalid id, a closed
  // registry, the id running (its mark stays), a pending cancel mark (which
  // it consumes), two running jobs, or anything already at the folder's
  // path; the file system's error when the folder cannot be made.
  foundation::URL reserveJob(const std::string& jobId);

  // The stop test: throws appframework::CancellationError when the registry
  // is closed or the job carries a cancel mark. The mark stays.
  void throwIfStopped(const std::string& jobId) const;

  // Records the job's export session (replacing an earlier one), so that a
  // cancel reaches it; throws the cancellation failure instead when the job
  // is stopped, and the session must then not be started. The registry
  // holds the session strongly until `finishJob`.
  template <class Session>
  void registerExporter(std::shared_ptr<Session> session, const std::string& jobId) {
    Session* raw = session.get();
    registerExporter(Exporter{std::move(session), [raw] { raw->cancelExport(); }}, jobId);
  }

  // Ends the job: drops its mark, its running entry and its exporter, and
  // deletes its folder (ignoring errors) unless the output is kept. A job
  // that carries a mark or ends in a closed registry was stopped, however it
  // got here: its output is never kept.
  JobEnd finishJob(const std::string& jobId, const foundation::URL& folder, bool keepOutput);

  // The body of `cancel` (release false) and `release` (release true). A
  // release of a job that is not running drops its mark and deletes its
  // folder; otherwise the job gets a cancel mark (within the limits) and its
  // exporter, if any, is told to cancel. An invalid id does nothing.
  void stopJob(const std::string& jobId, bool release);

  // The destroy hook: closes the registry for good and cancels every
  // running exporter. Deletes and marks nothing.
  void close();

 private:
  struct Exporter {
    std::shared_ptr<void> session;
    std::function<void()> cancelExport;
  };
  void registerExporter(Exporter exporter, const std::string& jobId);

  mutable std::mutex lock_;
  // Admitted jobs by canonical id, with the lock of their folder once it is
  // made (none while it is being made).
  std::map<std::string, std::optional<JobFolderLock>> active_;
  // Ids whose folder is being deleted.
  std::set<std::string> deleting_;
  std::set<std::string> cancelled_;
  std::map<std::string, Exporter> exporters_;
  bool closed_ = false;
};

}  // namespace quorin::videoeditor
