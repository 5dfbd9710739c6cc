#pragma once

// The bodies of the editor's asynchronous functions.
//
// `probeJob`: admits the job, stages the source, inspects the copy, and
// answers its description (no "uri"). Its folder is always deleted.
//
// `exportJob`: admits the job, stages the source, requires the copy's
// fingerprint to equal `fingerprint` exactly (else EditError changedSource),
// renders the span into "edited.mp4" in the job folder, inspects that file
// (with the source's fingerprint), deletes the source copy, and answers the
// output's description plus "uri", the file URL of "edited.mp4". The folder
// then stays, holding only "edited.mp4", until `release`.
//
// Every failure after the job was admitted deletes the job folder and
// reaches the caller unchanged, except that a job stopped by cancel, release
// or the destroy hook always fails with the cancellation failure, whatever
// else went wrong meanwhile; a refused admission touches no folder. The last
// stop test and the decision to keep the folder are one step under the
// registry's lock: a stop that comes before it makes the job fail with the
// cancellation failure and deletes the folder, so an answer never names a
// folder that is gone.
// Threads: tasks on the shared executor; staging runs on a thread of the
// job's own ("quorin.staging"), which the job joins before it goes on.

#include <string>

#include "appframework/ResultDictionary.h"
#include "appframework/Task.h"
#include "video-editor/JobRegistry.h"

namespace quorin::videoeditor {

appframework::Task<appframework::ResultDictionary> probeJob(JobRegistry& registry, std::string jobId,
                                                            std::string sourceUri);

appframework::Task<appframework::ResultDictionary> exportJob(JobRegistry& registry, std::string jobId,
                                                             std::string sourceUri, std::string fingerprint,
                                                             double startUs, double endUs, bool muteAudio);

}  // namespace quorin::videoeditor
