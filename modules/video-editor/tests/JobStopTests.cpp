// Cancel, release and the destroy hook arriving at any moment of an export:
// whatever the timing, a stopped job rejects with "cancelled" and leaves no
// folder, and a job that ended first keeps its output.

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "testsupport/MediaFixtures.h"
#include "video-editor/tests/EditorJobRunner.h"

namespace quorin::testing {
namespace {

namespace fs = std::filesystem;

class JobStopTest : public VideoEditorFixture {};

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
  while (!fs::exists(jobFolder(kJobA) / "source.mp4") && job.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
  }
  registry.close();
  EXPECT_EQ(outcomeOf(job, "export").code, "cancelled");
  EXPECT_FALSE(anyJobFolder());
}

}  // namespace
}  // namespace quorin::testing
