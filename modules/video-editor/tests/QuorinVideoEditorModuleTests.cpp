// The video editor module as the bundle reaches it through the real engine:
// its entries, cancel and release, their argument checks, and the destroy hook.

#include <filesystem>

#include "appframework/ModuleRegistry.h"
#include "appframework/Task.h"
#include "testsupport/JSEvaluation.h"
#include "video-editor/EditError.h"
#include "video-editor/QuorinVideoEditorModule.h"
#include "video-editor/tests/VideoEditorFixture.h"

namespace quorin::videoeditor {
namespace {

// The editor, with its registry visible to the test while the runtime runs.
class ObservedEditor : public QuorinVideoEditorModule {
 public:
  // Each construction stores itself in `latest`, so registry() reaches the editor the runtime
  // built rather than a separate instance; a later construction replaces the earlier pointer.
  explicit ObservedEditor(std::shared_ptr<const appframework::AppContext> context)
      : QuorinVideoEditorModule(std::move(context)) {
    latest = this;
  }
  // An inline static shared by every test. registry() dereferences it, so it has to be set before
  // a test body runs; SetUp arranges that.
  static inline ObservedEditor* latest = nullptr;
};

class EditorProvider : public appframework::ModuleProviderBase {
 public:
  // ObservedEditor is the only listed class, which is why the first test finds a single key under
  // host.nativeModules.
  std::vector<appframework::ModuleListEntry> moduleClasses() const override {
    return {{appframework::ModuleClass::of<ObservedEditor>(), std::nullopt}};
  }
};

class QuorinVideoEditorModuleTest : public VideoEditorFixture {
 protected:
  void SetUp() override {
    // The hook and the install are posted to the runtime, so both run on its thread with its
    // context.
    runtime.post([this](JSContextRef ctx) {
      // Teardown hooks run latest first: this one sees the editor after its
      // destroy hook ran and before it is released.
      runtime.addTeardownHook([this](JSContextRef) {
        // The check lets tests that never set the callback shut down without calling an empty
        // std::function.
        if (afterModulesDestroyed) afterModulesDestroyed();
      });
      appframework::ModuleRegistry::install(runtime, ctx, runtime.hostObject(), EditorProvider());
    });
    // Evaluates a trivial script through the same runtime, so the test body starts only after the
    // posted install has run and `latest` is set.
    js("undefined");
  }
  std::string js(const std::string& script) { return testsupport::evaluate(runtime, script); }
  JobRegistry& registry() { return ObservedEditor::latest->registry(); }

  // Left empty by default. Only the destroy-hook test sets it, to inspect the registry between
  // module destruction and release.
  std::function<void()> afterModulesDestroyed;
  js::Runtime runtime;
};

TEST_F(QuorinVideoEditorModuleTest, TheBundleFindsItsFourFunctions) {
  // The result comes back as JSON text, so the expected value is a quoted array.
  EXPECT_EQ(js("Object.keys(host.nativeModules)"), R"(["QuorinVideoEditor"])");
  EXPECT_EQ(js("Object.keys(host.nativeModules.QuorinVideoEditor).sort()"), R"(["cancel","export","probe","release"])");
}

TEST_F(QuorinVideoEditorModuleTest, CancelMarksAJobAndReleaseDeletesItsFolder) {
  EXPECT_EQ(js(std::string("host.nativeModules.QuorinVideoEditor.cancel('") + kJobA + "')"), "undefined");
  // A cancel that arrives before the job exists marks the id, and the first reserve of that id is
  // refused. The next line shows that this refusal uses up the mark.
  EXPECT_THROW(registry().reserveJob(kJobA), EditError);
  const auto folder = registry().reserveJob(kJobA);
  testsupport::writeFile(jobFolder(kJobA) / "edited.mp4", "output");
  // Finishing with true keeps the folder and its output, so release has something to delete.
  registry().finishJob(kJobA, folder, true);
  EXPECT_EQ(js(std::string("host.nativeModules.QuorinVideoEditor.release('") + kJobA + "')"), "undefined");
  EXPECT_FALSE(std::filesystem::exists(jobFolder(kJobA)));
}

TEST_F(QuorinVideoEditorModuleTest, UnknownOrMalformedIdsDoNothing) {
  // A braced id is malformed, so release must leave alone a real folder that carries that name.
  const std::string braced = std::string("{") + kJobA + "}";
  std::filesystem::create_directories(editsFolder() / braced);
  EXPECT_EQ(js("host.nativeModules.QuorinVideoEditor.release('" + braced + "')"), "undefined");
  EXPECT_EQ(js("host.nativeModules.QuorinVideoEditor.cancel('" + braced + "')"), "undefined");
  EXPECT_EQ(js(std::string("host.nativeModules.QuorinVideoEditor.release('") + kJobB + "')"), "undefined");
  EXPECT_TRUE(std::filesystem::exists(editsFolder() / braced));
  // kJobB can still be reserved, so releasing an id that was never started left no mark on it.
  registry().finishJob(kJobB, registry().reserveJob(kJobB), false);
}

TEST_F(QuorinVideoEditorModuleTest, WrongArgumentsThrowTypeErrors) {
  const std::pair<std::string, std::string> cases[] = {
      {"cancel()", "QuorinVideoEditor.cancel takes 1 argument, got 0"},
      {"cancel(1)", "QuorinVideoEditor.cancel: argument 1 must be a string, got 1"},
      {"release('a', 'b')", "QuorinVideoEditor.release takes 1 argument, got 2"},
      {"release(null)", "QuorinVideoEditor.release: argument 1 must be a string, got null"},
  };
  for (const auto& [call, message] : cases) {
    // The try/catch turns a thrown error into a string, so evaluate returns JSON. A call that does
    // not throw yields 'no error' and fails the match.
    EXPECT_EQ(js("try { host.nativeModules.QuorinVideoEditor." + call + "; 'no error' } catch (e) { e.name + ': ' + "
                 "e.message }"),
              "\"TypeError: " + message + "\"");
  }
}

TEST_F(QuorinVideoEditorModuleTest, TheDestroyHookClosesTheEditorButLeavesKeptOutput) {
  const auto kept = registry().reserveJob(kJobA);
  testsupport::writeFile(jobFolder(kJobA) / "edited.mp4", "output");
  registry().finishJob(kJobA, kept, true);
  // kJobB stays reserved and unfinished, standing in for a job that is still running when the
  // runtime shuts down.
  const auto running = registry().reserveJob(kJobB);
  std::string startRefused;
  std::string runningStopped;
  afterModulesDestroyed = [&] {
    try {
      // Once the editor is closed, a new reserve is refused with code invalidOperation.
      registry().reserveJob(kJobC);
    } catch (const EditError& error) {
      startRefused = error.code();
    }
    try {
      // The shutdown marked the running job, so its next stop check throws CancellationError.
      registry().throwIfStopped(kJobB);
    } catch (const appframework::CancellationError&) {
      runningStopped = "cancelled";
    }
    // Even finishing with true leaves no folder for kJobB after the close, as the check below
    // shows.
    registry().finishJob(kJobB, running, true);
  };
  // Shutdown runs the module destroy hook first, then the teardown hook added in SetUp. wait()
  // returns only after both have run.
  runtime.shutdown().wait();
  EXPECT_EQ(startRefused, "invalidOperation");
  EXPECT_EQ(runningStopped, "cancelled");
  EXPECT_FALSE(std::filesystem::exists(jobFolder(kJobB)));
  // Output that was finished and kept before the close survives the destroy hook.
  EXPECT_TRUE(std::filesystem::exists(jobFolder(kJobA) / "edited.mp4"));
}

}  // namespace
}  // namespace quorin::videoeditor
