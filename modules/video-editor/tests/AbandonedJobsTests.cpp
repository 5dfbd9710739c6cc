// What the editor removes as it starts: job folders that no running job
// holds and that never finished, in any spelling of their id; a finished
// export, another host's running job and whatever is not a job folder stay.

#include <filesystem>

#include "video-editor/AbandonedJobs.h"
#include "video-editor/JobRegistry.h"
#include "video-editor/tests/VideoEditorFixture.h"

namespace quorin::videoeditor {
namespace {

namespace fs = std::filesystem;

class AbandonedJobsTest : public VideoEditorFixture {};

TEST_F(AbandonedJobsTest, UnfinishedFoldersGoAndFinishedOrRunningJobsStay) {
  struct Case {
    std::string folder;
    std::vector<std::string> files;
    bool stays;
  };
  const Case cases[] = {
      {"00000000-0000-4000-8000-000000000001", {"source.mp4"}, false},
      {"00000000-0000-4000-8000-000000000002", {"source.mov", "edited.mp4"}, false},
      {"00000000-0000-4000-8000-000000000003", {}, false},
      {"00000000-0000-4000-8000-00000000000A", {"source.m4v"}, false},
      {"00000000-0000-4000-8000-000000000004", {"edited.mp4"}, true},
      {"00000000-0000-4000-8000-000000000005", {"edited.mp4/inside"}, false},
      {"00000000-0000-4000-8000-00000000000B", {"edited.mp4"}, true},
      {"{00000000-0000-4000-8000-000000000006}", {"source.mp4"}, true},
      {"notes", {"source.mp4"}, true},
  };
  for (const Case& c : cases) {
    fs::create_directories(editsFolder() / c.folder);
    for (const auto& file : c.files) testsupport::writeFile(editsFolder() / c.folder / file, "bytes");
  }
  // A job that another host is running, its copy half made.
  JobRegistry otherHost;
  const auto running = otherHost.reserveJob(kJobA);
  testsupport::writeFile(jobFolder(kJobA) / "source.mp4", "half a copy");

  removeAbandonedJobFolders();
  for (const Case& c : cases) {
    EXPECT_EQ(fs::exists(editsFolder() / c.folder), c.stays) << c.folder;
    if (c.stays) {
      EXPECT_TRUE(fs::exists(editsFolder() / c.folder / c.files.front())) << c.folder;
    }
  }
  EXPECT_TRUE(fs::exists(jobFolder(kJobA) / "source.mp4"));
  EXPECT_EQ(otherHost.finishJob(kJobA, running, false), JobRegistry::JobEnd::deleted);
}

TEST_F(AbandonedJobsTest, WithoutACachesDirectoryNothingIsMade) {
  removeAbandonedJobFolders();
  EXPECT_FALSE(fs::exists(temp / "cache"));
}

}  // namespace
}  // namespace quorin::videoeditor
