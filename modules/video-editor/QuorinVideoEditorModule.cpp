#include "video-editor/QuorinVideoEditorModule.h"

namespace quorin {

QuorinVideoEditorModule::QuorinVideoEditorModule(std::shared_ptr<const appframework::AppContext> appContext)
    : Module(std::move(appContext)) {}

appframework::ModuleDefinition QuorinVideoEditorModule::definition() {
  return appframework::ModuleDefinitionBuilder()
      .Name("QuorinVideoEditor")
      .Function("cancel", [this](std::string jobId) { registry_.stopJob(jobId, false); })
      .Function("release", [this](std::string jobId) { registry_.stopJob(jobId, true); })
      .OnDestroy([this] { registry_.close(); })
      .build();
}

}  // namespace quorin
