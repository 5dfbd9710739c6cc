// Cancel, release and the destroy hook arriving at any moment of an export:
// whatever the timing, a stopped job rejects with "cancelled" and leaves no
// folder, and a job that ended first keeps its output; a cancel that a
// refused second start under the same id must not take away; and a host
// killed in the middle of an export, whose leftovers the next start removes.

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <regex>
#include <thread>

#include "testsupport/MediaFixtures.h"
#include "testsupport/Process.h"
#include "video-editor/StageSource.h"
#include "video-editor/tests/EditorJobRunner.h"

namespace quorin::videoeditor {
namespace {

namespace fs = std::filesystem;

class JobStopTest : public VideoEditorFixture {
 protected:
  // Waits until `entry` stands in the job's folder (the folder itself, which
  // the job takes as it starts, when empty), or until the job has ended.
  void waitUntilInJobFolder(std::future<appframework::ResultDictionary>& job, const fs::path& entry = {}) const {
    while (!fs::exists(jobFolder(kJobA) / entry) &&
           job.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
    }
  }
};

TEST_F(JobStopTest, AJobStoppedAtAnyMomentRejectsAsCancelledAndLeavesNoFolder) {
  const fs::path source = testsupport::sharedMovie("clip-1s.mp4", testsupport::videoArguments(1, 10, 160, 120, true));
  const std::string uri = fileURL(source);
  const std::string fingerprint = fingerprintOf(source);
  JobRegistry registry;
  std::minstd_rand random(2024);
  int stopped = 0;
  for (int round = 0; round < 24; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    auto job = spawnJob(exportJob(registry, kJobA, uri, fingerprint, 0, 1'000'000, false));
    // From the moment the job runs: a stop before it started is another case.
    waitUntilInJobFolder(job);
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % 400));
    const bool release = round % 2 == 1;
    registry.stopJob(kJobA, release);
    const JobOutcome outcome = outcomeOf(job, "export");
    if (outcome.result) {
      // Ended before the stop: a cancel leaves the output, a release deletes it.
      EXPECT_NE(fs::exists(jobFolder(kJobA) / "edited.mp4"), release);
    } else {
      ++stopped;
      EXPECT_EQ(outcome.code, "cancelled");
      EXPECT_FALSE(anyJobFolder());
    }
    // Drops the output, and the mark of a cancel that came after the end.
    registry.stopJob(kJobA, true);
  }
  EXPECT_GT(stopped, 0);

  auto job = spawnJob(exportJob(registry, kJobA, uri, fingerprint, 0, 1'000'000, false));
  waitUntilInJobFolder(job, "source.mp4");
  registry.close();
  EXPECT_EQ(outcomeOf(job, "export").code, "cancelled");
  EXPECT_FALSE(anyJobFolder());
}

// Through the built host, as a bundle reaches the editor: a second start under
// the id of a running export, after that export was cancelled, leaves the
// cancel to the export. The second start is refused while the export runs; if
// the cancelled export has already ended it runs on its own, and is released.
TEST_F(JobStopTest, ACancelSurvivesARefusedSecondStartOfTheRunningJob) {
  const fs::path source =
      testsupport::sharedMovie("ten-seconds.mp4", testsupport::videoArguments(10, 25, 320, 240, true));
  const std::string bundle = R"(
    const editor = host.nativeModules.QuorinVideoEditor;
    const uri = ")" + fileURL(source) +
                             R"(";
    const fingerprint = ")" + fingerprintOf(source) +
                             R"(";
    const ids = ["0f8fad5b-d9cb-469f-a165-70867728950e", "7c9e6679-7425-40de-944b-e07fc1f90ae7",
                 "16fd2706-8baf-433b-82eb-8c7fada847da"];
    const outcome = (promise) => promise.then(() => "resolved", (e) => e.code);
    host.registerApp("main", async () => {
      for (const [round, id] of ids.entries()) {
        const exporting = outcome(editor.export(id, uri, fingerprint, 0, 10000000, false));
        // The export is running once a probe of another id has gone by.
        await outcome(editor.probe("6ba7b810-9dad-11d1-80b4-00c04fd430c8", uri));
        editor.cancel(id);
        const second = round % 2 ? editor.probe(id, uri) : editor.export(id, uri, fingerprint, 0, 1000000, false);
        const secondOutcome = await outcome(second);
        if (secondOutcome === "resolved") editor.release(id);
        console.log(await exporting, secondOutcome);
      }
      host.exit(0);
    });
  )";
  testsupport::writeFile(temp / "package" / "main.jsbundle", bundle);
  testsupport::ProcessOptions options;
  options.environment["XDG_CACHE_HOME"] = (temp / "cache").string();
  const auto result =
      testsupport::runProcess({testsupport::hostExecutable(), "--package", (temp / "package").string()}, options);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // Every round: the export was cancelled, and the second start was refused or ran after it.
  EXPECT_TRUE(std::regex_match(result.out, std::regex("(cancelled (invalidOperation|resolved)\n){3}"))) << result.out;
  EXPECT_FALSE(anyJobFolder());
}

// A host killed (SIGKILL) in the middle of an export leaves the job's folder
// with the private copy and a partial output. The next host removes it as
// it starts, so the id runs again; a job that another live host (this test,
// through a registry of its own) is running keeps its folder.
TEST_F(JobStopTest, WhatAKilledHostLeftIsRemovedAtTheNextStartButNotALiveHostsJob) {
  const fs::path source =
      testsupport::sharedMovie("ten-seconds.mp4", testsupport::videoArguments(10, 25, 320, 240, true));
  JobRegistry liveHost;
  const foundation::URL live = liveHost.reserveJob(kJobB);
  stageSource(liveHost, kJobB, fileURL(source), live);

  auto runHost = [&](const std::string& body, std::optional<testsupport::SignalWhen> signal = std::nullopt) {
    testsupport::writeFile(temp / "package" / "main.jsbundle",
                           "const editor = host.nativeModules.QuorinVideoEditor;\n"
                           "host.registerApp('main', async () => {\n" + body + "\n  host.exit(0);\n});\n");
    testsupport::ProcessOptions options;
    options.environment["XDG_CACHE_HOME"] = (temp / "cache").string();
    options.signal = std::move(signal);
    return testsupport::runProcess({testsupport::hostExecutable(), "--package", (temp / "package").string()},
                                   options);
  };
  const std::string uri = "'" + fileURL(source) + "'";
  const auto killed =
      runHost("  await editor.export('" + std::string(kJobA) + "', " + uri + ", '" + fingerprintOf(source) +
                  "', 0, 10000000, false);",
              testsupport::SignalWhen{SIGKILL, [&](const std::string&) {
                                        return fs::exists(jobFolder(kJobA) / "source.mp4") &&
                                               fs::exists(jobFolder(kJobA) / "edited.mp4");
                                      }});
  ASSERT_EQ(killed.exitCode, 128 + SIGKILL) << killed.out << killed.err;
  ASSERT_TRUE(fs::exists(jobFolder(kJobA) / "source.mp4"));

  const auto next = runHost("  console.log(await editor.probe('" + std::string(kJobA) + "', " + uri +
                            ").then(() => 'resolved', (e) => e.code));");
  EXPECT_EQ(next.exitCode, 0) << next.err;
  EXPECT_EQ(next.out, "resolved\n");
  EXPECT_FALSE(fs::exists(jobFolder(kJobA)));
  EXPECT_TRUE(fs::exists(jobFolder(kJobB) / "source.mp4"));
  EXPECT_EQ(liveHost.finishJob(kJobB, live, false), JobRegistry::JobEnd::deleted);
}

}  // namespace
}  // namespace quorin::videoeditor
