/*
 * Builds the module's JavaScript surface around the one registry this instance owns. `probe` and
 * `export` run as asynchronous bodies that hand that registry to the job functions. `cancel` and
 * `release` map onto `stopJob` with release false and true, and the destroy hook closes the
 * registry.
 */
#include "video-editor/QuorinVideoEditorModule.h"

#include "video-editor/AbandonedJobs.h"
#include "video-editor/EditJobs.h"

namespace quorin::videoeditor {

QuorinVideoEditorModule::QuorinVideoEditorModule(std::shared_ptr<const appframework::AppContext> appContext)
    : Module(std::move(appContext)) {
  // What a host killed in the middle of its jobs left stays until removed.
  removeAbandonedJobFolders();
}

appframework::ModuleDefinition QuorinVideoEditorModule::definition() {
  // Every function captures `this`, so all of them reach the same `registry_`. A `cancel` from the
  // JavaScript thread therefore marks the very job whose export body tests that registry on the
  // executor.
  return appframework::ModuleDefinitionBuilder()
      .Name("QuorinVideoEditor")
      .AsyncFunction("probe",
                     [this](std::string jobId, std::string sourceUri) {
                       return probeJob(registry_, std::move(jobId), std::move(sourceUri));
                     })
      .AsyncFunction("export",
                     [this](std::string jobId, std::string sourceUri, std::string fingerprint, double startUs,
                            double endUs, bool muteAudio) {
                       return exportJob(registry_, std::move(jobId), std::move(sourceUri), std::move(fingerprint),
                                        startUs, endUs, muteAudio);
                     })
      .Function("cancel", [this](std::string jobId) { registry_.stopJob(jobId, false); })
      .Function("release", [this](std::string jobId) { registry_.stopJob(jobId, true); })
      .OnDestroy([this] { registry_.close(); })
      .build();
}

}  // namespace quorin::videoeditor
