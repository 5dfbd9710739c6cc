#pragma once

// Waiting, inside an asynchronous body, for the media framework's completion
// handlers: the task suspends (no thread blocks) and resumes on its own
// executor once the handler has run, whichever thread the framework called
// it on (appframework/AwaitCompletion.h).
//
// Contract: `awaitLoad` starts a load with a handler and answers its value,
// or throws the load's error unchanged. `awaitExport` starts an export
// session and resumes when its completion handler has run.
// Threads: called from a task on the shared executor.

#include <functional>
#include <memory>
#include <optional>

#include "appframework/AwaitCompletion.h"
#include "appframework/Task.h"
#include "foundation/NSError.h"
#include "media/AVAssetExportSession.h"
#include "media/AVAssetTrack.h"

namespace quorin::videoeditor {

// Starts a load when given its completion handler.
template <class T>
using LoadStart = appframework::CompletionStart<T, std::optional<foundation::NSError>>;

// `start` is taken by reference and must be a named object: GCC 12 destroys
// temporaries of a co_await expression twice.
template <class T>
appframework::Task<T> awaitLoad(const LoadStart<T>& start) {
  LoadStart<T> load = start;
  auto [value, error] = co_await appframework::awaitCompletion<T, std::optional<foundation::NSError>>(std::move(load));
  if (error) throw *error;
  co_return value;
}

inline appframework::Task<void> awaitExport(const std::shared_ptr<media::AVAssetExportSession>& session) {
  appframework::CompletionStart<> exportFile = [session](std::function<void()> done) {
    session->exportAsynchronouslyWithCompletionHandler(std::move(done));
  };
  co_await appframework::awaitCompletion<>(std::move(exportFile));
}

}  // namespace quorin::videoeditor
