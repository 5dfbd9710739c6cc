// The job registry on one thread: job ids, job folders and their protection,
// the order of the admission tests, cancel marks and their limit, keeping and
// releasing output, exporters and closing.

#include <filesystem>

#include "appframework/Task.h"
#include "foundation/NSError.h"
#include "video-editor/EditError.h"
#include "video-editor/JobRegistry.h"
#include "video-editor/tests/VideoEditorFixture.h"

namespace quorin::videoeditor {
namespace {

// An export session as far as the registry sees it.
struct FakeExportSession {
  int cancels = 0;
  void cancelExport() { ++cancels; }
};

class JobRegistryTest : public VideoEditorFixture {
 protected:
  // The case name of the EditError that `action` throws, or what else happened.
  template <class Action>
  static std::string failureOf(Action action) {
    try {
      action();
    } catch (const EditError& error) {
      return error.code();
    } catch (const appframework::CancellationError&) {
      return "cancelled";
    }
    return "none";
  }

  JobRegistry registry;
};

// One UUID is one job and one folder, named in lower case, whatever the
// spelling of its id.
TEST_F(JobRegistryTest, EverySpellingOfAnIdIsOneJobInOneLowerCaseFolder) {
  const std::string lower = "0f8fad5b-d9cb-469f-a165-70867728950e";
  const std::string upper = "0F8FAD5B-D9CB-469F-A165-70867728950E";
  const std::string mixed = "0f8FaD5b-D9cb-469F-a165-70867728950E";
  const auto folder = registry.reserveJob(mixed);
  EXPECT_EQ(folder.path(), (editsFolder() / lower).string());
  EXPECT_EQ(failureOf([&] { registry.reserveJob(upper); }), "invalidOperation");
  EXPECT_EQ(failureOf([&] { registry.reserveJob(lower); }), "invalidOperation");
  // A cancel under another spelling stops the job.
  registry.stopJob(upper, false);
  EXPECT_EQ(failureOf([&] { registry.throwIfStopped(lower); }), "cancelled");
  EXPECT_EQ(registry.finishJob(lower, folder, true), JobRegistry::JobEnd::stopped);

  const auto kept = registry.reserveJob(upper);
  testsupport::writeFile(editsFolder() / lower / "edited.mp4", "output");
  EXPECT_EQ(registry.finishJob(upper, kept, true), JobRegistry::JobEnd::kept);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(editsFolder()), {}), 1);
  EXPECT_EQ(failureOf([&] { registry.reserveJob(lower); }), "invalidOperation");
  registry.stopJob(mixed, true);
  EXPECT_FALSE(anyJobFolder());
}

// Earlier versions named a folder by the id as given: that spelling still
// finds it, to keep it from a new job and to release it.
TEST_F(JobRegistryTest, AFolderNamedByAnEarlierSpellingStillBelongsToTheId) {
  const std::string upper = "0F8FAD5B-D9CB-469F-A165-70867728950E";
  testsupport::writeFile(editsFolder() / upper / "edited.mp4", "an earlier export");
  EXPECT_EQ(failureOf([&] { registry.reserveJob(upper); }), "invalidOperation");
  EXPECT_FALSE(std::filesystem::exists(jobFolder(upper)));
  registry.stopJob(upper, true);
  EXPECT_FALSE(anyJobFolder());
  registry.finishJob(upper, registry.reserveJob(upper), false);
}

TEST_F(JobRegistryTest, MalformedIdsAreRefusedAndTouchNoFolder) {
  const std::string ids[] = {"{0f8fad5b-d9cb-469f-a165-70867728950e}",
                             "0f8fad5bd9cb469fa16570867728950e",
                             "0f8fad5b-d9cb-469f-a165-70867728950e ",
                             " 0f8fad5b-d9cb-469f-a165-70867728950e",
                             "0f8fad5b-d9cb-469f-a16-570867728950e",
                             "0f8fad5-bd9cb-469f-a165-70867728950e",
                             "0f8fad5b-d9cb-469f-a165-7086772895",
                             "0f8fad5g-d9cb-469f-a165-70867728950e",
                             "../../../../../../tmp/x",
                             ""};
  for (const auto& id : ids) {
    EXPECT_EQ(failureOf([&] { registry.reserveJob(id); }), "invalidOperation") << "'" << id << "'";
    registry.stopJob(id, false);
    registry.stopJob(id, true);
  }
  EXPECT_FALSE(std::filesystem::exists(editsFolder()));
  // None of them left a mark or a running entry behind.
  registry.reserveJob(kJobA);
  registry.reserveJob(kJobB);
}

TEST_F(JobRegistryTest, FoldersAreOwnerOnlyAndMadeWithTheirParents) {
  const auto folder = registry.reserveJob(kJobA);
  EXPECT_EQ(permissions(temp / "cache" / "quorin"), 0700u);
  EXPECT_EQ(permissions(editsFolder()), 0700u);
  EXPECT_EQ(permissions(jobFolder(kJobA)), 0700u);
  registry.finishJob(kJobA, folder, false);
  EXPECT_TRUE(std::filesystem::exists(editsFolder()));
}

TEST_F(JobRegistryTest, AdmissionRefusalsComeInTheirOrder) {
  // A third job while two run; the running id again; a present folder.
  registry.reserveJob(kJobA);
  const auto folderB = registry.reserveJob(kJobB);
  EXPECT_EQ(failureOf([&] { registry.reserveJob(kJobC); }), "invalidOperation");
  EXPECT_FALSE(std::filesystem::exists(jobFolder(kJobC)));
  registry.finishJob(kJobB, folderB, false);
  EXPECT_EQ(failureOf([&] { registry.reserveJob(kJobA); }), "invalidOperation");
  std::filesystem::create_directories(jobFolder(kJobC));
  EXPECT_EQ(failureOf([&] { registry.reserveJob(kJobC); }), "invalidOperation");
  EXPECT_TRUE(std::filesystem::exists(jobFolder(kJobC)));
  std::filesystem::remove(jobFolder(kJobC));
  testsupport::writeFile(jobFolder(kJobC), "a file where the folder would go");
  EXPECT_EQ(failureOf([&] { registry.reserveJob(kJobC); }), "invalidOperation");
}

TEST_F(JobRegistryTest, ACancelBeforeTheStartIsConsumedByTheRefusedStart) {
  registry.stopJob(kJobA, false);
  EXPECT_EQ(failureOf([&] { registry.reserveJob(kJobA); }), "invalidOperation");
  EXPECT_FALSE(std::filesystem::exists(jobFolder(kJobA)));
  const auto folder = registry.reserveJob(kJobA);
  EXPECT_EQ(failureOf([&] { registry.throwIfStopped(kJobA); }), "none");
  registry.finishJob(kJobA, folder, false);
}

// A second start under a running job's id is refused before the marks are
// looked at, so the running job's cancel survives it.
TEST_F(JobRegistryTest, ARefusedSecondStartOfARunningJobLeavesItsMark) {
  const auto folder = registry.reserveJob(kJobA);
  registry.stopJob(kJobA, false);
  EXPECT_EQ(failureOf([&] { registry.throwIfStopped(kJobA); }), "cancelled");
  EXPECT_EQ(failureOf([&] { registry.reserveJob(kJobA); }), "invalidOperation");
  EXPECT_EQ(failureOf([&] { registry.reserveJob(kJobA); }), "invalidOperation");
  EXPECT_EQ(failureOf([&] { registry.throwIfStopped(kJobA); }), "cancelled");
  EXPECT_EQ(registry.finishJob(kJobA, folder, true), JobRegistry::JobEnd::stopped);
  EXPECT_FALSE(std::filesystem::exists(jobFolder(kJobA)));
  // The mark went with the job: the id starts again.
  registry.finishJob(kJobA, registry.reserveJob(kJobA), false);
}

TEST_F(JobRegistryTest, KeptOutputBlocksTheIdUntilReleased) {
  const auto folder = registry.reserveJob(kJobA);
  testsupport::writeFile(jobFolder(kJobA) / "edited.mp4", "output");
  EXPECT_EQ(registry.finishJob(kJobA, folder, true), JobRegistry::JobEnd::kept);
  EXPECT_TRUE(std::filesystem::exists(jobFolder(kJobA) / "edited.mp4"));
  EXPECT_EQ(failureOf([&] { registry.reserveJob(kJobA); }), "invalidOperation");
  registry.stopJob(kJobA, true);
  EXPECT_FALSE(std::filesystem::exists(jobFolder(kJobA)));
  registry.finishJob(kJobA, registry.reserveJob(kJobA), false);
}

TEST_F(JobRegistryTest, OutputIsNotKeptForAStoppedJob) {
  const auto folder = registry.reserveJob(kJobA);
  registry.stopJob(kJobA, false);
  EXPECT_EQ(registry.finishJob(kJobA, folder, true), JobRegistry::JobEnd::stopped);
  EXPECT_FALSE(std::filesystem::exists(jobFolder(kJobA)));
  // finishJob dropped the mark.
  registry.finishJob(kJobA, registry.reserveJob(kJobA), false);
}

TEST_F(JobRegistryTest, ReleaseOfAJobThatIsNotRunningDeletesWhateverFolderTheIdNames) {
  registry.stopJob(kJobA, true);
  EXPECT_FALSE(std::filesystem::exists(editsFolder()));
  testsupport::writeFile(jobFolder(kJobB) / "left" / "over.mp4", "x");
  registry.stopJob(kJobB, false);
  registry.stopJob(kJobB, true);
  EXPECT_FALSE(std::filesystem::exists(jobFolder(kJobB)));
  // The release also dropped the cancel mark.
  registry.finishJob(kJobB, registry.reserveJob(kJobB), false);
}

// A second registry stands for another host sharing the caches directory:
// folder locks (flock) hold between open files, within one process too.
TEST_F(JobRegistryTest, AnotherHostsRunningJobIsNeitherStartedAgainNorReleased) {
  JobRegistry otherHost;
  const auto folder = otherHost.reserveJob(kJobA);
  testsupport::writeFile(jobFolder(kJobA) / "source.mp4", "copy");
  EXPECT_EQ(failureOf([&] { registry.reserveJob(kJobA); }), "invalidOperation");
  registry.stopJob(kJobA, true);
  EXPECT_TRUE(std::filesystem::exists(jobFolder(kJobA) / "source.mp4"));

  std::filesystem::remove(jobFolder(kJobA) / "source.mp4");
  testsupport::writeFile(jobFolder(kJobA) / "edited.mp4", "output");
  EXPECT_EQ(otherHost.finishJob(kJobA, folder, true), JobRegistry::JobEnd::kept);
  registry.stopJob(kJobA, true);
  EXPECT_FALSE(anyJobFolder());
}

TEST_F(JobRegistryTest, ReleaseOfARunningJobActsAsACancel) {
  const auto folder = registry.reserveJob(kJobA);
  registry.stopJob(kJobA, true);
  EXPECT_TRUE(std::filesystem::exists(jobFolder(kJobA)));
  EXPECT_EQ(failureOf([&] { registry.throwIfStopped(kJobA); }), "cancelled");
  EXPECT_EQ(registry.finishJob(kJobA, folder, true), JobRegistry::JobEnd::stopped);
  EXPECT_FALSE(std::filesystem::exists(jobFolder(kJobA)));
}

TEST_F(JobRegistryTest, MarksOfJobsThatAreNotRunningStopAt128) {
  const auto running = registry.reserveJob(kJobA);
  std::vector<std::string> ids;
  for (int i = 0; i < 129; ++i) {
    char id[37];
    std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", i);
    ids.push_back(id);
  }
  for (int i = 0; i < 128; ++i) registry.stopJob(ids[static_cast<std::size_t>(i)], false);
  registry.stopJob(ids[128], false);
  // The 129th got no mark; the running job still gets one.
  registry.stopJob(kJobA, false);
  EXPECT_EQ(failureOf([&] { registry.throwIfStopped(kJobA); }), "cancelled");
  EXPECT_EQ(failureOf([&] { registry.throwIfStopped(ids[128]); }), "none");
  EXPECT_EQ(failureOf([&] { registry.throwIfStopped(ids[127]); }), "cancelled");
  registry.finishJob(kJobA, running, false);
  registry.finishJob(ids[128], registry.reserveJob(ids[128]), false);
}

TEST_F(JobRegistryTest, ExportersAreCancelledByStopAndCloseAndDroppedWhenTheJobEnds) {
  const auto folder = registry.reserveJob(kJobA);
  auto session = std::make_shared<FakeExportSession>();
  registry.registerExporter(session, kJobA);
  EXPECT_EQ(session.use_count(), 2);
  registry.stopJob(kJobA, false);
  EXPECT_EQ(session->cancels, 1);
  EXPECT_EQ(failureOf([&] { registry.registerExporter(std::make_shared<FakeExportSession>(), kJobA); }),
            "cancelled");
  registry.close();
  EXPECT_EQ(session->cancels, 2);
  registry.finishJob(kJobA, folder, false);
  EXPECT_EQ(session.use_count(), 1);
}

TEST_F(JobRegistryTest, AClosedRegistryRefusesStartsStopsJobsAndKeepsNothing) {
  const auto folder = registry.reserveJob(kJobA);
  registry.close();
  EXPECT_EQ(failureOf([&] { registry.reserveJob(kJobB); }), "invalidOperation");
  EXPECT_FALSE(std::filesystem::exists(jobFolder(kJobB)));
  EXPECT_EQ(failureOf([&] { registry.throwIfStopped(kJobA); }), "cancelled");
  EXPECT_EQ(failureOf([&] { registry.registerExporter(std::make_shared<FakeExportSession>(), kJobA); }),
            "cancelled");
  EXPECT_EQ(registry.finishJob(kJobA, folder, true), JobRegistry::JobEnd::stopped);
  EXPECT_FALSE(std::filesystem::exists(jobFolder(kJobA)));
  // Release still serves.
  testsupport::writeFile(jobFolder(kJobB) / "edited.mp4", "x");
  registry.stopJob(kJobB, true);
  EXPECT_FALSE(std::filesystem::exists(jobFolder(kJobB)));
}

}  // namespace
}  // namespace quorin::videoeditor
