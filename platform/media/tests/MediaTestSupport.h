#pragma once

// Waiting for the media framework's completion handlers in tests, with a note
// of how often and on which thread each handler ran.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <thread>

#include "foundation/NSError.h"
#include "media/AVAsset.h"
#include "media/AVAssetExportSession.h"

namespace media {

template <typename T>
struct Loaded {
  T value{};
  std::optional<foundation::NSError> error;
  int calls = 0;
  std::thread::id thread;
};

// Starts a load with a handler and waits for the handler's first call.
template <typename T, typename Start>
Loaded<T> await(Start start) {
  auto state = std::make_shared<Loaded<T>>();
  auto done = std::make_shared<std::promise<void>>();
  auto future = done->get_future();
  start([state, done](T value, std::optional<foundation::NSError> error) {
    if (++state->calls > 1) return;
    state->value = std::move(value);
    state->error = std::move(error);
    state->thread = std::this_thread::get_id();
    done->set_value();
  });
  if (future.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    ADD_FAILURE() << "a completion handler was never called";
  }
  return *state;
}

inline AVAssetTrackList tracksOf(AVAsset& asset, const AVMediaType& type) {
  auto loaded = await<AVAssetTrackList>([&](auto handler) { asset.loadTracksWithMediaType(type, handler); });
  if (loaded.error) ADD_FAILURE() << "track load failed: " << loaded.error->localizedDescription();
  return loaded.value;
}

struct ExportOutcome {
  AVAssetExportSessionStatus status = AVAssetExportSessionStatusUnknown;
  std::optional<foundation::NSError> error;
  int calls = 0;
  std::thread::id thread;
};

// Runs an export to its end and reports how it ended.
inline ExportOutcome runExport(const std::shared_ptr<AVAssetExportSession>& session,
                               const std::function<void()>& afterStart = {}) {
  auto outcome = std::make_shared<ExportOutcome>();
  auto done = std::make_shared<std::promise<void>>();
  auto future = done->get_future();
  session->exportAsynchronouslyWithCompletionHandler([outcome, done, session] {
    if (++outcome->calls > 1) return;
    outcome->status = session->status();
    outcome->error = session->error();
    outcome->thread = std::this_thread::get_id();
    done->set_value();
  });
  if (afterStart) afterStart();
  if (future.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
    ADD_FAILURE() << "the export's completion handler was never called";
  }
  return *outcome;
}

}  // namespace media
