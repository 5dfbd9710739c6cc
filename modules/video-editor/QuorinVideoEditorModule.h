#pragma once

// The video editor's native module, "QuorinVideoEditor" in
// host.nativeModules: `probe(jobId, uri)` describes a video, `export(jobId,
// uri, fingerprint, startUs, endUs, muteAudio)` writes a trimmed copy (see
// EditJobs.h), `cancel(jobId)` and `release(jobId)` stop a running job or
// delete what a finished one left; the destroy hook closes the editor.
//
// Contract: one instance per runtime, made by the module registry with the
// app context; as it is made it removes the job folders that hosts killed in
// the middle of their jobs left (AbandonedJobs.h). It owns its job registry; `cancel`, `release` and the destroy
// hook never fail and report nothing (an invalid job id does nothing).
// Threads: the synchronous functions run on the JavaScript thread, the
// destroy hook on the thread that shuts the runtime down, asynchronous bodies
// on the shared executor; the registry takes care of its own locking.

#include "appframework/Module.h"
#include "video-editor/JobRegistry.h"

namespace quorin::videoeditor {

class QuorinVideoEditorModule : public appframework::Module {
 public:
  explicit QuorinVideoEditorModule(std::shared_ptr<const appframework::AppContext> appContext);

  appframework::ModuleDefinition definition() override;

  JobRegistry& registry() { return registry_; }

 private:
  JobRegistry registry_;
};

}  // namespace quorin::videoeditor
