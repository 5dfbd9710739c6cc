/*
 * Turns a benchmark child's arguments into one editor job against a fresh job registry and prints
 * each result entry as a key=value line on standard output, which the parent has redirected to a
 * file that readResultValue later reads back. Staging runs directly on the calling thread. Probe
 * and export are coroutine jobs spawned on the shared executor and awaited through a future, so
 * their exceptions reach the same handler as staging's and turn into exit status 1.
 */
#include "bench/EditorJobChild.h"

#include <asio/co_spawn.hpp>
#include <asio/use_future.hpp>

#include <cstdio>
#include <exception>
#include <fstream>
#include <string_view>
#include <variant>

#include "appframework/ConcurrentExecutor.h"
#include "video-editor/EditJobs.h"
#include "video-editor/JobRegistry.h"
#include "video-editor/StageSource.h"

namespace bench {
namespace {

// Strings print as they are, bools as true or false, and any other alternative through
// std::to_string, so a double 0.5 prints as 0.500000.
void print(const appframework::ResultDictionary& result) {
  for (const auto& [key, value] : result) {
    std::visit(
        [&key](const auto& item) {
          using Item = std::decay_t<decltype(item)>;
          if constexpr (std::is_same_v<Item, std::string>) {
            std::printf("%s=%s\n", key.c_str(), item.c_str());
          } else if constexpr (std::is_same_v<Item, bool>) {
            std::printf("%s=%s\n", key.c_str(), item ? "true" : "false");
          } else {
            std::printf("%s=%s\n", key.c_str(), std::to_string(item).c_str());
          }
        },
        value);
  }
}

// Staging alone, as a job body begins: admit, stage, and let the folder go.
appframework::ResultDictionary stage(quorin::videoeditor::JobRegistry& registry, const std::string& jobId,
                                     const std::string& sourceUri) {
  const auto folder = registry.reserveJob(jobId);
  // finishJob runs on both the normal and the throwing path, so the reserved folder is let go
  // either way before the failure is rethrown to the caller's handler.
  try {
    const auto staged = quorin::videoeditor::stageSource(registry, jobId, sourceUri, folder);
    registry.finishJob(jobId, folder, false);
    return {{"fingerprint", staged.fingerprint}};
  } catch (...) {
    registry.finishJob(jobId, folder, false);
    throw;
  }
}

}  // namespace

std::optional<int> runEditorJobChild(int argc, char** argv) {
  // Empty means the arguments name no job, so the caller goes on as the benchmark itself.
  if (argc < 2) return std::nullopt;
  const std::string_view mode = argv[1];
  if (mode != "--stage" && mode != "--probe" && mode != "--export") return std::nullopt;
  // Stage and probe take exactly JOB_ID and URI (argc 4); export adds FINGERPRINT, START_US and
  // END_US (argc 7). For example, --probe with argc 5 gets 64.
  if ((mode != "--export" && argc != 4) || (mode == "--export" && argc != 7)) {
    std::fprintf(stderr,
                 "usage: --stage JOB_ID URI | --probe JOB_ID URI | --export JOB_ID URI FINGERPRINT START_US END_US\n");
    return 64;
  }
  quorin::videoeditor::JobRegistry registry;
  try {
    if (mode == "--stage") {
      print(stage(registry, argv[2], argv[3]));
      return 0;
    }
    auto job = mode == "--probe" ? quorin::videoeditor::probeJob(registry, argv[2], argv[3])
                                 : quorin::videoeditor::exportJob(registry, argv[2], argv[3], argv[4],
                                                                  std::stod(argv[5]), std::stod(argv[6]), false);
    // get() blocks this thread until the job finishes and rethrows any exception the coroutine
    // ended with.
    auto result = asio::co_spawn(appframework::sharedConcurrentExecutor(), std::move(job), asio::use_future);
    print(result.get());
    return 0;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s failed: %s\n", argv[1], failure.what());
    return 1;
  }
}

std::string readResultValue(const std::filesystem::path& outputFile, const std::string& key) {
  std::ifstream in(outputFile);
  const std::string prefix = key + "=";
  for (std::string line; std::getline(in, line);) {
    // The first line with the exact "key=" prefix wins; "" comes back when the file cannot be
    // opened or has no such line.
    if (line.starts_with(prefix)) return line.substr(prefix.size());
  }
  return "";
}

}  // namespace bench
