#pragma once

// Runs the editor's `probe` and `export` bodies as the module does, on the
// shared executor, and waits for their outcome: the result, or the code the
// bundle's rejection would carry. A job that has not ended within a minute
// is a hang: the test process aborts, naming the job, since the job still
// uses the test's registry.

#include <gtest/gtest.h>

#include <asio/co_spawn.hpp>
#include <asio/use_future.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>
#include <string>

#include "appframework/ConcurrentExecutor.h"
#include "appframework/Rejection.h"
#include "common/HexDigest.h"
#include "crypto/SHA256.h"
#include "testsupport/TempDir.h"
#include "video-editor/EditJobs.h"
#include "video-editor/tests/VideoEditorFixture.h"

namespace quorin::videoeditor {

struct JobOutcome {
  std::optional<appframework::ResultDictionary> result;
  std::string code;  // the rejection's code when the job failed

  // A numeric entry of the result (NaN when there is none).
  double number(const std::string& key) const {
    if (!result || !result->contains(key)) return std::nan("");
    return std::visit(
        [](const auto& value) -> double {
          if constexpr (std::is_arithmetic_v<std::decay_t<decltype(value)>>) return static_cast<double>(value);
          return std::nan("");
        },
        result->at(key));
  }
  bool flag(const std::string& key) const { return result && std::get<bool>(result->at(key)); }
};

// Starts a job body on the shared executor.
inline std::future<appframework::ResultDictionary> spawnJob(appframework::Task<appframework::ResultDictionary> job) {
  return asio::co_spawn(appframework::sharedConcurrentExecutor(), std::move(job), asio::use_future);
}

inline JobOutcome outcomeOf(std::future<appframework::ResultDictionary>& job, const std::string& what) {
  if (job.wait_for(std::chrono::minutes(1)) != std::future_status::ready) {
    std::fprintf(stderr, "the job never ended: %s\n", what.c_str());
    std::abort();
  }
  try {
    return {job.get(), ""};
  } catch (...) {
    return {std::nullopt, appframework::Rejection::from(std::current_exception(), what).code};
  }
}

inline JobOutcome awaitJob(appframework::Task<appframework::ResultDictionary> job, const std::string& what) {
  auto future = spawnJob(std::move(job));
  return outcomeOf(future, what);
}

// The fingerprint the editor takes of a source: its SHA-256 in hexadecimal.
inline std::string fingerprintOf(const std::filesystem::path& file) {
  crypto::SHA256 hash;
  hash.update(testsupport::readFile(file));
  return hexDigest(hash.finalize());
}

inline JobOutcome runProbe(JobRegistry& registry, const std::string& jobId, const std::filesystem::path& source) {
  return awaitJob(probeJob(registry, jobId, foundation::URL::fileURLWithPath(source.string()).absoluteString()),
                  "probe of " + source.string());
}

inline JobOutcome runExport(JobRegistry& registry, const std::string& jobId, const std::filesystem::path& source,
                            const std::string& fingerprint, double startUs, double endUs, bool muteAudio = false) {
  return awaitJob(exportJob(registry, jobId, foundation::URL::fileURLWithPath(source.string()).absoluteString(),
                            fingerprint, startUs, endUs, muteAudio),
                  "export of " + source.string());
}

}  // namespace quorin::videoeditor
