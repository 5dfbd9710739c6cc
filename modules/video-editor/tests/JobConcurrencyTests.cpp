// The registry and staging under real threads: admission races (of two
// hosts too), a cancel and the destroy hook arriving while a source is being
// copied (the copy's hashing thread ends with it), registry operations
// going ahead while a copy is in progress or a job's folder is being
// deleted, and a release meeting another host's sweep.

#include <atomic>
#include <barrier>
#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "appframework/Task.h"
#include "foundation/NSError.h"
#include "video-editor/EditError.h"
#include "video-editor/JobFolderLock.h"
#include "video-editor/QuorinVideoEditorModule.h"
#include "video-editor/StageSource.h"
#include "video-editor/tests/FolderOpenHold.h"
#include "video-editor/tests/ThreadCensus.h"
#include "video-editor/tests/VideoEditorFixture.h"

namespace quorin::videoeditor {
namespace {

class JobConcurrencyTest : public VideoEditorFixture {
 protected:
  // A job body's staging on its own thread: what failed (or "ok") and how
  // many bytes the copy held when it ended.
  struct StagingJob {
    std::atomic<bool> done{false};
    std::string outcome;
    std::uintmax_t copied = 0;
    std::thread thread;
  };

  void startStaging(StagingJob& job, JobRegistry& registry, const std::string& jobId,
                    const std::filesystem::path& source) {
    const auto folder = registry.reserveJob(jobId);
    job.thread = std::thread([&job, &registry, jobId, folder, uri = fileURL(source), this] {
      try {
        stageSource(registry, jobId, uri, folder);
        job.outcome = "ok";
      } catch (const appframework::CancellationError&) {
        job.outcome = "cancelled";
      } catch (const std::exception& error) {
        job.outcome = error.what();
      }
      job.copied = std::filesystem::file_size(jobFolder(jobId) / "source.mp4");
      registry.finishJob(jobId, folder, false);
      job.done = true;
    });
  }

  // Waits until the job's copy holds its first bytes.
  void waitForFirstChunk(const std::string& jobId) {
    const auto copy = jobFolder(jobId) / "source.mp4";
    std::error_code error;
    while (std::filesystem::file_size(copy, error) == 0 || error) std::this_thread::yield();
  }

  static constexpr std::int64_t kSourceSize = 48 * 1024 * 1024;
};

TEST_F(JobConcurrencyTest, OfThreeSimultaneousStartsTwoAreAdmitted) {
  JobRegistry registry;
  const std::string ids[] = {kJobA, kJobB, kJobC};
  for (int round = 0; round < 20; ++round) {
    std::barrier start(3);
    std::atomic<int> admitted{0};
    std::atomic<int> refused{0};
    std::vector<std::thread> threads;
    for (const auto& id : ids) {
      threads.emplace_back([&, id] {
        start.arrive_and_wait();
        try {
          registry.reserveJob(id);
          ++admitted;
        } catch (const EditError& error) {
          EXPECT_EQ(error.errorCase(), EditError::invalidOperation);
          ++refused;
        }
      });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(admitted, 2);
    EXPECT_EQ(refused, 1);
    int folders = 0;
    for (const auto& id : ids) {
      if (std::filesystem::exists(jobFolder(id))) {
        ++folders;
        registry.finishJob(id, foundation::URL::fileURLWithPath(jobFolder(id).string()), false);
      }
    }
    EXPECT_EQ(folders, 2);
  }
}

// Two hosts sharing the caches directory (two registries: their folder
// locks hold between open files of one process too) start one id at once.
TEST_F(JobConcurrencyTest, OfTwoHostsStartingOneIdOneIsAdmittedAndTheOtherRefused) {
  JobRegistry hosts[2];
  for (int round = 0; round < 100; ++round) {
    std::barrier start(2);
    std::string outcomes[2];
    std::vector<std::thread> threads;
    for (int host = 0; host < 2; ++host) {
      threads.emplace_back([&, host] {
        start.arrive_and_wait();
        try {
          hosts[host].reserveJob(kJobA);
          outcomes[host] = "admitted";
        } catch (const EditError& error) {
          outcomes[host] = error.code();
        } catch (const foundation::NSError& error) {
          outcomes[host] = error.domain() + ":" + std::to_string(error.code());
        }
      });
    }
    for (auto& thread : threads) thread.join();
    std::multiset<std::string> seen(std::begin(outcomes), std::end(outcomes));
    ASSERT_EQ(seen, (std::multiset<std::string>{"admitted", "invalidOperation"})) << "round " << round;
    const int admitted = outcomes[0] == "admitted" ? 0 : 1;
    hosts[admitted].finishJob(kJobA, foundation::URL::fileURLWithPath(jobFolder(kJobA).string()), false);
  }
}

// While one job's folder is being deleted (held at its opening), cancel and
// release of other jobs go through, and the id being deleted is not free.
TEST_F(JobConcurrencyTest, CancelAndReleaseReturnWhileAnotherJobsFolderIsBeingDeleted) {
  JobRegistry registry;
  const auto running = registry.reserveJob(kJobA);
  const auto ending = registry.reserveJob(kJobB);
  testsupport::writeFile(jobFolder(kJobB) / "source.mp4", "the copy");
  FolderOpenHold hold(jobFolder(kJobB));
  if (!hold.available()) GTEST_SKIP() << "fanotify is not available to this user";

  JobRegistry::JobEnd ended = JobRegistry::JobEnd::kept;
  std::thread finisher([&] { ended = registry.finishJob(kJobB, ending, false); });
  ASSERT_TRUE(hold.awaitOpen());
  registry.stopJob(kJobA, false);
  EXPECT_THROW(registry.throwIfStopped(kJobA), appframework::CancellationError);
  testsupport::writeFile(jobFolder(kJobC) / "edited.mp4", "kept output");
  registry.stopJob(kJobC, true);
  EXPECT_FALSE(std::filesystem::exists(jobFolder(kJobC)));
  EXPECT_THROW(registry.reserveJob(kJobB), EditError);
  EXPECT_TRUE(std::filesystem::exists(jobFolder(kJobB) / "source.mp4"));
  hold.release();
  finisher.join();

  EXPECT_EQ(ended, JobRegistry::JobEnd::deleted);
  EXPECT_FALSE(std::filesystem::exists(jobFolder(kJobB)));
  registry.finishJob(kJobB, registry.reserveJob(kJobB), false);
  EXPECT_EQ(registry.finishJob(kJobA, running, false), JobRegistry::JobEnd::stopped);
}

// Another host's start-up sweep looks at a finished export's folder (and
// holds its lock, shared, for that instant) while this host releases it:
// the release waits for the sweep and deletes the folder. Only a running
// job's lock makes a release leave a folder.
TEST_F(JobConcurrencyTest, AReleaseWaitsForASweepLookingAtTheFolder) {
  JobRegistry registry;
  testsupport::writeFile(jobFolder(kJobA) / "edited.mp4", "finished output");
  auto sweep = JobFolderLock::lockUnownedShared(jobFolder(kJobA));
  ASSERT_TRUE(sweep);
  // A second sweep may look at the same moment.
  EXPECT_TRUE(JobFolderLock::lockUnownedShared(jobFolder(kJobA)));

  std::atomic<bool> released{false};
  std::thread releaser([&] {
    registry.stopJob(kJobA, true);
    released = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(released);
  EXPECT_TRUE(std::filesystem::exists(jobFolder(kJobA) / "edited.mp4"));
  sweep.reset();
  releaser.join();
  EXPECT_FALSE(std::filesystem::exists(jobFolder(kJobA)));

  // A sweep never looks inside a running job's folder.
  JobRegistry otherHost;
  const auto folder = otherHost.reserveJob(kJobA);
  EXPECT_FALSE(JobFolderLock::lockUnownedShared(jobFolder(kJobA)));
  otherHost.finishJob(kJobA, folder, false);
}

TEST_F(JobConcurrencyTest, TwoJobsStageAtOnceWhileAThirdIsRefused) {
  JobRegistry registry;
  const auto source = makeSource("clip.mp4", 8 * 1024 * 1024);
  StagingJob first;
  StagingJob second;
  startStaging(first, registry, kJobA, source);
  startStaging(second, registry, kJobB, source);
  EXPECT_THROW(registry.reserveJob(kJobC), EditError);
  first.thread.join();
  second.thread.join();
  EXPECT_EQ(first.outcome, "ok");
  EXPECT_EQ(second.outcome, "ok");
  EXPECT_EQ(first.copied, 8u * 1024 * 1024);
  EXPECT_FALSE(anyJobFolder());
}

TEST_F(JobConcurrencyTest, ACancelDuringTheCopyStopsItAtTheNextChunkWhileTheRegistryStaysFree) {
  JobRegistry registry;
  const auto source = makeSource("clip.mp4", kSourceSize);
  const ThreadCensus threads;
  StagingJob job;
  startStaging(job, registry, kJobA, source);
  waitForFirstChunk(kJobA);
  // The job's thread and the one that hashes behind its copy.
  EXPECT_EQ(threads.newThreads(), 2u);

  // While the copy runs, other jobs start and end and other ids are marked.
  registry.finishJob(kJobB, registry.reserveJob(kJobB), false);
  registry.stopJob(kJobC, false);
  registry.stopJob(kJobC, true);
  EXPECT_FALSE(job.done);

  registry.stopJob(kJobA, false);
  job.thread.join();
  EXPECT_EQ(job.outcome, "cancelled");
  EXPECT_LT(job.copied, static_cast<std::uintmax_t>(kSourceSize));
  EXPECT_EQ(job.copied % copyChunkSize, 0u);
  EXPECT_FALSE(std::filesystem::exists(jobFolder(kJobA)));
  EXPECT_TRUE(threads.newThreadsEnd());
  // The job's own finish dropped its mark.
  registry.finishJob(kJobA, registry.reserveJob(kJobA), false);
}

TEST_F(JobConcurrencyTest, TheDestroyHookDuringTheCopyFailsTheJobAndClosesTheEditor) {
  QuorinVideoEditorModule module(nullptr);
  const auto definition = module.definition();
  const auto source = makeSource("clip.mp4", kSourceSize);
  StagingJob job;
  startStaging(job, module.registry(), kJobA, source);
  waitForFirstChunk(kJobA);

  std::thread destroyer(definition.onDestroy);
  destroyer.join();
  job.thread.join();
  EXPECT_EQ(job.outcome, "cancelled");
  EXPECT_LT(job.copied, static_cast<std::uintmax_t>(kSourceSize));
  EXPECT_FALSE(anyJobFolder());
  EXPECT_THROW(module.registry().reserveJob(kJobB), EditError);
}

}  // namespace
}  // namespace quorin::videoeditor
