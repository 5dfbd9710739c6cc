#include "video-editor/EditJobs.h"

#include <exception>
#include <functional>

#include "appframework/OwnThread.h"
#include "foundation/NSFileManager.h"
#include "video-editor/EditError.h"
#include "video-editor/InspectVideo.h"
#include "video-editor/JobDirectory.h"
#include "video-editor/RenderEdit.h"
#include "video-editor/StageSource.h"

namespace quorin::videoeditor {

namespace {

// Staging reads, writes and hashes for as long as the source is large: on a
// thread of its own, which the job owns and joins, never on the executor.
appframework::Task<StagedSource> stageOnOwnThread(const JobRegistry& registry, const std::string& jobId,
                                                  const std::string& sourceUri, const foundation::URL& folder) {
  const std::function<StagedSource()> stage = [&] { return stageSource(registry, jobId, sourceUri, folder); };
  co_return co_await appframework::onOwnThread("staging", stage);
}

}  // namespace

appframework::Task<appframework::ResultDictionary> probeJob(JobRegistry& registry, std::string jobId,
                                                            std::string sourceUri) {
  const foundation::URL folder = registry.reserveJob(jobId);
  appframework::ResultDictionary result;
  std::exception_ptr failure;
  try {
    const StagedSource staged = co_await stageOnOwnThread(registry, jobId, sourceUri, folder);
    result = co_await inspectVideo(staged.sourceCopy, staged.fingerprint);
  } catch (...) {
    failure = std::current_exception();
  }
  // Ending the job is also the last stop test: a job stopped at any time,
  // whatever became of it, rejects as cancelled.
  if (registry.finishJob(jobId, folder, false) == JobRegistry::JobEnd::stopped) {
    throw appframework::CancellationError();
  }
  if (failure) std::rethrow_exception(failure);
  co_return result;
}

appframework::Task<appframework::ResultDictionary> exportJob(JobRegistry& registry, std::string jobId,
                                                             std::string sourceUri, std::string fingerprint,
                                                             double startUs, double endUs, bool muteAudio) {
  const foundation::URL folder = registry.reserveJob(jobId);
  appframework::ResultDictionary result;
  std::exception_ptr failure;
  try {
    const StagedSource staged = co_await stageOnOwnThread(registry, jobId, sourceUri, folder);
    if (staged.fingerprint != fingerprint) throw EditError(EditError::changedSource);
    const foundation::URL outputFile = folder.URLByAppendingPathComponent(kOutputFileName);
    co_await renderEdit(registry, jobId, staged.sourceCopy, outputFile, startUs, endUs, muteAudio);
    result = co_await inspectVideo(outputFile, staged.fingerprint);
    foundation::NSFileManager::defaultManager().removeItemAtURL(staged.sourceCopy);
    result["uri"] = outputFile.absoluteString();
  } catch (...) {
    failure = std::current_exception();
  }
  // Keeping the folder is also the last stop test: both happen under one
  // hold of the registry's lock, so a stop that came first deletes it, and
  // a stopped job rejects as cancelled however it ended.
  if (registry.finishJob(jobId, folder, !failure) == JobRegistry::JobEnd::stopped) {
    throw appframework::CancellationError();
  }
  if (failure) std::rethrow_exception(failure);
  co_return result;
}

}  // namespace quorin::videoeditor
