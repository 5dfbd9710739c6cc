// The editor through the built host, as a bundle reaches it: a second start
// under the id of a running export, after that export was cancelled, is
// refused and leaves the cancel to the export, which then rejects as
// cancelled and leaves no folder.

#include <filesystem>
#include <string>

#include "testsupport/MediaFixtures.h"
#include "testsupport/Process.h"
#include "video-editor/tests/EditorJobRunner.h"

namespace quorin::testing {
namespace {

namespace fs = std::filesystem;

class EditorHostTest : public VideoEditorFixture {};

TEST_F(EditorHostTest, ACancelSurvivesARefusedSecondStartOfTheRunningJob) {
  const fs::path source = testsupport::sharedMovie("ten-seconds.mp4", testsupport::videoArguments(10, 25, 320, 240, true));
  const std::string bundle = R"(
    const editor = host.nativeModules.QuorinVideoEditor;
    const uri = ")" + fileURL(source) + R"(";
    const fingerprint = ")" + fingerprintOf(source) + R"(";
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
        console.log(await outcome(second), await exporting);
      }
      host.exit(0);
    });
  )";
  testsupport::writeFile(temp / "package" / "main.jsbundle", bundle);
  testsupport::ProcessOptions options;
  options.environment["XDG_CACHE_HOME"] = (temp / "cache").string();
  const auto result = testsupport::runProcess(
      {testsupport::hostExecutable(), "--package", (temp / "package").string()}, options);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "invalidOperation cancelled\ninvalidOperation cancelled\ninvalidOperation cancelled\n");
  EXPECT_FALSE(anyJobFolder());
}

}  // namespace
}  // namespace quorin::testing
