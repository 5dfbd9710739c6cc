// The built quorin-host run on small application packages: the good path,
// launch events, and every kind of bad input.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "testsupport/MediaFixtures.h"
#include "testsupport/Process.h"
#include "testsupport/TempDir.h"

namespace {

using testsupport::ProcessResult;

class HostEndToEnd : public ::testing::Test {
 protected:
  // Writes the bundle text as main.jsbundle in the fixture's package folder, then starts the host
  // on that folder with any extra arguments appended after "--package PATH". The file is
  // overwritten on each call, so a loop of cases can share one package folder.
  ProcessResult runBundle(const std::string& bundle, std::vector<std::string> extra = {}) {
    testsupport::writeFile(package / "main.jsbundle", bundle);
    std::vector<std::string> argv{testsupport::hostExecutable(), "--package", package.path().string()};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return testsupport::runProcess(argv);
  }
  // Runs the host with exactly the given arguments and writes no bundle, for tests that build the
  // package folder themselves or need no package at all.
  ProcessResult run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), testsupport::hostExecutable());
    return testsupport::runProcess(arguments);
  }

  // GoogleTest builds a new fixture for each TEST_F, so every test starts with its own empty
  // package folder.
  testsupport::TempDir package;
};

// Only the app registered as "main" may run: "wrong app" must never print, and the exit code comes
// from host.exit(3).
TEST_F(HostEndToEnd, RunsTheMainAppAndExitsWithItsCode) {
  const auto result = runBundle(R"(
    console.log("loaded");
    host.registerApp("other", () => console.log("wrong app"));
    host.registerApp("main", (props) => {
      console.log("main started with", props === undefined ? "no options" : props, { n: 1 });
      host.exit(3);
    });
  )");
  EXPECT_EQ(result.exitCode, 3) << result.err;
  // With no launch option, props is undefined and the bundle prints "no options". An object
  // argument is written to stdout as JSON, so { n: 1 } appears as {"n":1}.
  EXPECT_EQ(result.out, "loaded\nmain started with no options {\"n\":1}\n");
  EXPECT_EQ(result.err, "");
}

TEST_F(HostEndToEnd, TheBundleReachesTheVideoEditorAmongTheNativeModules) {
  testsupport::TempDir cache;
  // The same id is spelled out in the bundle below, so the job folder seeded here is the one that
  // cancel and release act on.
  const std::string jobId = "0f8fad5b-d9cb-469f-a165-70867728950e";
  // Seeds an existing job output under XDG_CACHE_HOME. The final check shows that cancel and
  // release on the string id remove the whole job folder.
  testsupport::writeFile(cache / "quorin" / "quorin-video-edits-v1" / jobId / "edited.mp4", "output");
  testsupport::writeFile(package / "main.jsbundle", R"(
    host.registerApp("main", () => {
      const names = Object.keys(host.nativeModules);
      const editor = host.nativeModules.QuorinVideoEditor;
      console.log(names.length, names[names.length - 1], Object.keys(editor).sort().join(","));
      editor.cancel("0f8fad5b-d9cb-469f-a165-70867728950e");
      editor.release("0f8fad5b-d9cb-469f-a165-70867728950e");
      try { editor.release(7); } catch (e) { console.log(e.name + ": " + e.message); }
      host.exit(0);
    });
  )");
  testsupport::ProcessOptions options;
  options.environment["XDG_CACHE_HOME"] = cache.path().string();
  const auto result =
      testsupport::runProcess({testsupport::hostExecutable(), "--package", package.path().string()}, options);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // QuorinVideoEditor must be the last of 59 native module keys and expose exactly four methods. A
  // non-string id is rejected with a TypeError that names the module, the method, the argument
  // position and the value received.
  EXPECT_EQ(result.out,
            "59 QuorinVideoEditor cancel,export,probe,release\n"
            "TypeError: QuorinVideoEditor.release: argument 1 must be a string, got 7\n");
  EXPECT_FALSE(std::filesystem::exists(cache / "quorin" / "quorin-video-edits-v1" / jobId));
}

// The first URL to open is also the launch option, wherever it stands.
TEST_F(HostEndToEnd, DeliversLaunchURLAndEventsInOrder) {
  testsupport::writeFile(package / "main.jsbundle", R"(
    const seen = [];
    host.linking.addListener("url", (e) => seen.push(e.url));
    host.linking.addListener("userActivity", (e) => seen.push(e.activityType + " " + e.webpageURL));
    host.linking.addListener("url", (e) => {
      if (e.url !== "quorin://last") return;
      console.log(JSON.stringify(seen));
      host.exit(0);
    });
    host.registerApp("main", (props) => console.log(JSON.stringify(props)));
  )");
  // One command line, plus the full stdout it must produce: the launch props line, then the JSON
  // list of events seen.
  struct Case {
    std::vector<std::string> arguments;
    std::string out;
  };
  const Case cases[] = {
      {{"--open-url", "quorin://chat/1", "--open-url", "quorin://chat/2", "--continue-activity", "com.quorin.view",
        "https://quorin.example/c/9", "--open-url", "quorin://last"},
       "{\"UIApplicationLaunchOptionsURLKey\":\"quorin://chat/1\"}\n"
       "[\"quorin://chat/1\",\"quorin://chat/2\",\"com.quorin.view https://quorin.example/c/9\",\"quorin://last\"]\n"},
      {{"--continue-activity", "com.quorin.view", "https://quorin.example/c/9", "--open-url", "quorin://chat/2",
        "--open-url", "quorin://last"},
       "{\"UIApplicationLaunchOptionsURLKey\":\"quorin://chat/2\"}\n"
       "[\"com.quorin.view https://quorin.example/c/9\",\"quorin://chat/2\",\"quorin://last\"]\n"},
  };
  for (const auto& c : cases) {
    // Each case starts with a different first argument, so tracing it tells a failing case apart.
    SCOPED_TRACE(c.arguments.front());
    std::vector<std::string> argv{testsupport::hostExecutable(), "--package", package.path().string()};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    const auto result = testsupport::runProcess(argv);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, c.out);
  }
}

// The first url listener throws, yet the second still runs. Its rejected promise is reported, and
// the microtask that follows still reaches host.exit(5).
TEST_F(HostEndToEnd, ReportsLaterFailuresAndKeepsRunning) {
  const auto result = runBundle(R"(
    host.linking.addListener("url", (e) => { throw new TypeError("listener broke on " + e.url); });
    host.linking.addListener("url", () => {
      Promise.reject(new Error("nobody waits for this"));
      Promise.resolve().then(() => host.exit(5));
    });
    host.registerApp("main", () => {});
  )",
                                {"--open-url", "quorin://x"});
  EXPECT_EQ(result.exitCode, 5);
  EXPECT_NE(result.err.find("TypeError: listener broke on quorin://x"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("unhandled promise rejection: Error: nobody waits for this"), std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("main.jsbundle:2"), std::string::npos) << result.err;
}

TEST_F(HostEndToEnd, BadBundlesFailWithAClearMessage) {
  struct Case {
    const char* name;
    const char* bundle;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"syntax error", "host.registerApp('main', () => {\n  let = ;\n});", {"SyntaxError", "main.jsbundle:2"}},
      {"top-level throw", "\n\nthrow new Error('bundle refuses');", {"Error: bundle refuses", "main.jsbundle:3"}},
      {"no main app", "host.registerApp('settings', () => {});", {"no app registered under \"main\""}},
      {"app throws", "host.registerApp('main', () => { null.x; });", {"TypeError", "main.jsbundle:1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = runBundle(c.bundle);
    // Every bundle failure, whether at parse time, at top level, from a missing main app or inside
    // the app, exits with 1.
    EXPECT_EQ(result.exitCode, 1);
    // A failing bundle must end the process on its own, not leave it for the runner's timeout.
    EXPECT_FALSE(result.timedOut);
    for (const auto& text : c.expected) EXPECT_NE(result.err.find(text), std::string::npos) << result.err;
  }
}

TEST_F(HostEndToEnd, MissingPackageOrBundleIsReported) {
  // A folder that does not exist and an existing folder without main.jsbundle give two different
  // messages.
  const auto missingFolder = run({"--package", (package / "nowhere").string()});
  EXPECT_EQ(missingFolder.exitCode, 1);
  EXPECT_NE(missingFolder.err.find("no JavaScript bundle found"), std::string::npos) << missingFolder.err;

  const auto emptyPackage = run({"--package", package.path().string()});
  EXPECT_EQ(emptyPackage.exitCode, 1);
  EXPECT_NE(emptyPackage.err.find("has no main.jsbundle"), std::string::npos) << emptyPackage.err;

  // A package path cannot forge a line of its own.
  const auto forged = run({"--package", (package / "x\nquorin-host: forged").string()});
  EXPECT_EQ(forged.exitCode, 1);
  // The line break in the path must come out as the two characters backslash and n, with no real
  // line starting "quorin-host: forged".
  EXPECT_NE(forged.err.find("x\\nquorin-host: forged has no main.jsbundle"), std::string::npos) << forged.err;
  EXPECT_EQ(forged.err.find("\nquorin-host: forged"), std::string::npos) << forged.err;
}

// Text from outside reaches standard error only escaped: a package path
// with a line break, an escape sequence and a raw CSI byte, in every report
// that names the bundle, and an option holding a raw CSI byte.
TEST_F(HostEndToEnd, EveryEchoOfOutsideTextIsEscaped) {
  const std::string raw = "p\nquorin-host: forged\x1b[31m\x9b[2J";
  // Each raw character is mapped to its visible form: a line break becomes \n, and the two control
  // bytes become \x1b and \x9b.
  const std::string escaped = "p\\nquorin-host: forged\\x1b[31m\\x9b[2J";
  const auto folder = package / raw;
  // Stack locations name the bundle through the escaped folder path, so the expected "path:line"
  // text is built from the escaped form.
  const std::string bundlePath = (package / escaped).string() + "/main.jsbundle";
  struct Case {
    const char* name;
    const char* bundle;
    std::vector<std::string> arguments;
    std::string expected;
  };
  const Case cases[] = {
      {"syntax error", "let = ;", {"--package", folder.string()}, "failed to load: SyntaxError"},
      {"top-level throw", "throw new Error('no');", {"--package", folder.string()}, bundlePath + ":1"},
      {"app throws", "host.registerApp('main', () => { null.x; });", {"--package", folder.string()}, bundlePath + ":1"},
      {"no bundle", nullptr, {"--package", folder.string()}, (package / escaped).string() + " has no main.jsbundle"},
      {"unknown option", nullptr, {"--x\x9b[2J\xff"}, "unknown option: --x\\x9b[2J\\xff"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder is cleared before every case. In the cases with a null bundle, no folder exists
    // when the host runs.
    std::filesystem::remove_all(folder);
    if (c.bundle) testsupport::writeFile(folder / "main.jsbundle", c.bundle);
    const auto result = run(c.arguments);
    // Only a nonzero exit is checked. The option error and the bundle failures exit with different
    // codes elsewhere in this file (64 and 1).
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.err.find(c.expected), std::string::npos) << result.err;
    // None of the three raw bytes may reach stderr anywhere, not only in the expected text.
    EXPECT_EQ(result.err.find_first_of("\x1b\x9b\xff"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("\nquorin-host: forged"), std::string::npos) << result.err;
  }
}

TEST_F(HostEndToEnd, CommandLineErrorsAndHelp) {
  // Malformed options, a missing option value, a URL that does not parse, an activity without its
  // URL, a forged line inside a URL, and a 100000-character argument. Each must exit 64 and print
  // usage.
  const std::vector<std::vector<std::string>> wrong{
      {"--frobnicate"},
      {"--package"},
      {"--open-url", "not a url"},
      {"--continue-activity", "only-type"},
      {"--open-url", "not a url\nquorin-host: a forged line"},
      {"--open-url", std::string(100000, 'x')},
  };
  for (const auto& arguments : wrong) {
    // Only the first 40 characters go into the trace, so the 100000-character argument does not
    // flood the log.
    SCOPED_TRACE(arguments.back().substr(0, 40));
    const auto result = run(arguments);
    EXPECT_EQ(result.exitCode, 64);
    EXPECT_NE(result.err.find("usage: quorin-host"), std::string::npos);
    // One line of error whatever the argument held, and a short one.
    EXPECT_TRUE(result.err.starts_with("quorin-host: ")) << result.err;
    EXPECT_EQ(result.err.find("\nquorin-host:"), std::string::npos) << result.err;
    // If find returns npos, this check fails, so it also requires that stderr has a line break
    // within the first 300 characters.
    EXPECT_LT(result.err.find('\n'), 300u) << result.err;
  }
  const auto help = run({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--continue-activity TYPE URL"), std::string::npos);
}

// Sign-in data is checked before the bundle runs. On every failure stdout stays empty, because
// "launched" is never printed.
TEST_F(HostEndToEnd, SignInDataThatCannotBeUsedEndsTheHostBeforeLaunch) {
  testsupport::writeFile(package / "main.jsbundle", "console.log('launched'); host.registerApp('main', () => host.exit(0));");
  testsupport::writeFile(package / "bad.json", R"({"storedSignIn": {"accessToken": "ya29.secret", "userId": "1"}})");
  const auto bad = run({"--package", package.path().string(), "--signin-data", (package / "bad.json").string()});
  EXPECT_EQ(bad.exitCode, 64);
  EXPECT_EQ(bad.out, "");
  // Any key the reader does not accept is named with its enclosing key, and the host stops with
  // 64.
  EXPECT_EQ(bad.err, "quorin-host: sign-in data: storedSignIn: unknown key \"userId\"\n");

  const auto missing = run({"--package", package.path().string(), "--signin-data", (package / "none.json").string()});
  EXPECT_EQ(missing.exitCode, 64);
  EXPECT_NE(missing.err.find("sign-in data: cannot read"), std::string::npos) << missing.err;

  const auto forged = run({"--package", package.path().string(), "--signin-data", "none\nquorin-host: forged.json"});
  EXPECT_EQ(forged.exitCode, 64);
  // The path is echoed in the message with its line break escaped, and the whole of stderr is this
  // single line.
  EXPECT_EQ(forged.err, "quorin-host: sign-in data: cannot read none\\nquorin-host: forged.json\n");

  // Nested so deep that reading it recursively would overflow the stack.
  testsupport::writeFile(package / "deep.json",
                         R"({"interactiveSignIn": )" + std::string(100000, '[') + std::string(100000, ']') + "}");
  const auto deep = run({"--package", package.path().string(), "--signin-data", (package / "deep.json").string()});
  EXPECT_EQ(deep.exitCode, 64);
  EXPECT_EQ(deep.err, "quorin-host: sign-in data: interactiveSignIn: nested deeper than 32 levels\n");

  // Read only up to a bound: a device never ends.
  const auto endless = run({"--package", package.path().string(), "--signin-data", "/dev/zero"});
  EXPECT_EQ(endless.exitCode, 64);
  EXPECT_EQ(endless.err, "quorin-host: sign-in data: /dev/zero holds more than 16 MiB\n");

  // An empty object passes the check, and the host goes on to launch the bundle as usual.
  testsupport::writeFile(package / "good.json", "{}");
  const auto good = run({"--package", package.path().string(), "--signin-data", (package / "good.json").string()});
  EXPECT_EQ(good.exitCode, 0) << good.err;
  EXPECT_EQ(good.out, "launched\n");
}

// A signal ends the host with the usual code whatever the bundle is doing: a
// busy script is stopped, and a bundle that outlasts every stop is ended when
// the shutdown has had its time.
TEST_F(HostEndToEnd, TerminationSignalsEndTheHostWhateverTheBundleDoes) {
  // A case has the app body, the signal to send, the exit code expected, and whether the
  // last-resort shutdown must fire.
  struct Case {
    const char* name;
    const char* app;
    int signal;
    int exitCode;
    bool shutdownRunsOut;
  };
  // The expected codes are 128 plus the signal number: SIGTERM is 15, giving 143, and SIGINT is 2,
  // giving 130. The last case loops forever inside toJSON, which console.log calls. A catch wraps
  // each round, so this bundle outlasts every stop.
  const Case cases[] = {
      {"idle, SIGTERM", "console.log('ready')", SIGTERM, 143, false},
      {"idle, SIGINT", "console.log('ready')", SIGINT, 130, false},
      {"in a long synchronous loop", "console.log('ready'); for (;;) {}", SIGTERM, 143, false},
      {"in a long loop that catches", "console.log('ready'); for (;;) { try { for (;;) {} } catch (e) {} }", SIGINT,
       130, false},
      {"stopped only inside native calls",
       "console.log('ready'); for (;;) { try { console.log({ toJSON() { for (;;) {} } }); } catch (e) {} }", SIGTERM,
       143, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::writeFile(package / "main.jsbundle",
                           std::string("host.registerApp('main', () => { ") + c.app + " });");
    testsupport::ProcessOptions options;
    // The 60-second timeout is only a backstop. The checks below demand an end well within it.
    options.timeout = std::chrono::seconds(60);
    // The signal is sent only once "ready" has been printed, so the app is already running, and
    // looping where a loop follows, when the signal arrives.
    options.signal = {c.signal, [](const std::string& out) { return out.starts_with("ready\n"); }};
    const auto result =
        testsupport::runProcess({testsupport::hostExecutable(), "--package", package.path().string()}, options);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    // This is an ASSERT so that the case stops before the dereference on the next line when no end
    // after the signal was recorded.
    ASSERT_TRUE(result.endedAfterSignal);
    // Generous: the stop itself takes half a second, the last resort five.
    EXPECT_LT(*result.endedAfterSignal, std::chrono::seconds(c.shutdownRunsOut ? 20 : 10));
    // "did not finish in time" must appear in stderr exactly when the shutdown is expected to run
    // out, and never otherwise.
    EXPECT_EQ(result.err.find("did not finish in time") != std::string::npos, c.shutdownRunsOut) << result.err;
  }
}

// The host ended while an export runs: the export is cancelled and its job
// folder, with the private copy of the video, is gone before the process is.
TEST_F(HostEndToEnd, AHostEndedDuringAnExportLeavesNoJobFolder) {
  // The file is a 20-second source, long enough that the long export is still writing when the
  // signal or host.exit arrives.
  const auto video = testsupport::sharedMovie("twenty-seconds.mp4", testsupport::videoArguments(20, 30, 640, 360));
  const std::string longJob = "11111111-2222-4333-8444-555555555555";
  const std::string shortJob = "66666666-7777-4888-9999-aaaaaaaaaaaa";
  // The probe returns the fingerprint that export requires. The long export is started but not
  // awaited, so the later steps run while it writes.
  const std::string start =
      "const editor = host.nativeModules.QuorinVideoEditor;\n"
      "const source = 'file://" + video.string() + "';\n"
      "async function run() {\n"
      "  const { fingerprint } = await editor.probe('" + longJob + "', source);\n"
      "  editor.export('" + longJob + "', source, fingerprint, 0, 20000000, false)\n"
      "    .then(() => console.log('the long export ended'));\n";
  const std::string end =
      "}\n"
      "host.registerApp('main', () => run().catch((e) => { console.log(e.message); host.exit(1); }));\n";
  struct Case {
    const char* name;
    std::string app;
    int signal;  // sent once the long export writes its output; 0 for none
    // Exit code the host must end with: 143 after SIGTERM, or the value given to host.exit.
    int exitCode;
  };
  const Case cases[] = {
      {"SIGTERM once the output is being written", start + end, SIGTERM, 143},
      // A short export of the same file ends while the long one is writing.
      {"host.exit while the other export writes",
       start + "  await editor.export('" + shortJob + "', source, fingerprint, 0, 500000, true);\n"
               "  editor.release('" + shortJob + "');\n"
               "  host.exit(0);\n" + end,
       0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir cache;
    const auto edits = cache / "quorin" / "quorin-video-edits-v1";
    testsupport::writeFile(package / "main.jsbundle", c.app);
    testsupport::ProcessOptions options;
    options.environment["XDG_CACHE_HOME"] = cache.path().string();
    options.timeout = std::chrono::seconds(60);
    // With signal 0, no signal is set up, and the host ends only through the bundle's own
    // host.exit.
    if (c.signal) {
      options.signal = {c.signal,
                        [&](const std::string&) { return std::filesystem::exists(edits / longJob / "edited.mp4"); }};
    }
    const auto result =
        testsupport::runProcess({testsupport::hostExecutable(), "--package", package.path().string()}, options);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    // Both outputs stay empty: "the long export ended" never prints, and the catch path that logs
    // and exits with 1 never runs.
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    ASSERT_TRUE(std::filesystem::is_directory(edits));
    // The edits folder itself is kept, but no job folder remains for either case.
    EXPECT_TRUE(std::filesystem::is_empty(edits));
  }
}

// Under a file-size limit (`ulimit -f`), a job whose copy or output would
// pass it fails as on a full disk: its promise rejects with the platform
// error, its folder goes, and the host goes on to exit as the bundle says.
TEST_F(HostEndToEnd, AJobWritingPastTheFileSizeLimitFailsAndTheHostGoesOn) {
  // 88 KiB is 90112 bytes. The compact source must be under 67584 bytes, three quarters of the
  // limit, and the large one over 180224 bytes, twice the limit.
  constexpr std::uintmax_t kLimit = 88 * 1024;
  const auto compact = testsupport::sharedMovie(
      "compact-320x240.mp4", {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=4", "-c:v", "libx264",
                      "-preset", "ultrafast", "-crf", "51", "-pix_fmt", "yuv420p"});
  const auto large = testsupport::sharedMovie(
      "large.mp4", {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=4", "-c:v", "libx264",
                    "-preset", "ultrafast", "-crf", "10", "-pix_fmt", "yuv420p"});
  // The compact source fits under the limit; its export at the editor's
  // quality, like the large source, does not.
  ASSERT_LT(std::filesystem::file_size(compact), kLimit * 3 / 4);
  // These checks stop the test early if the generated files do not sit on the expected sides of
  // the limit, since the outcomes below depend on it.
  ASSERT_GT(std::filesystem::file_size(large), kLimit * 2);
  // Each job's result is printed as its name followed by either "resolved" or the rejection's
  // code. The large probe fails while copying the source, and the compact export fails while
  // writing its output. The bundle still reaches host.exit(5).
  const std::string bundle =
      "const editor = host.nativeModules.QuorinVideoEditor;\n"
      "async function outcome(name, work) {\n"
      "  try { await work; console.log(name + ' resolved'); } catch (e) { console.log(name + ' ' + e.code); }\n"
      "}\n"
      "async function run() {\n"
      "  await outcome('probe', editor.probe('0f8fad5b-d9cb-469f-a165-70867728950e', 'file://" + large.string() + "'));\n"
      "  const source = 'file://" + compact.string() + "';\n"
      "  const { fingerprint } = await editor.probe('7c9e6679-7425-40de-944b-e07fc1f90ae7', source);\n"
      "  await outcome('export', editor.export('7c9e6679-7425-40de-944b-e07fc1f90ae7', source, fingerprint,\n"
      "                                        0, 4000000, true));\n"
      "  host.exit(5);\n"
      "}\n"
      "host.registerApp('main', () => run().catch((e) => { console.log(e.message); host.exit(1); }));\n";
  testsupport::TempDir cache;
  testsupport::writeFile(package / "main.jsbundle", bundle);
  testsupport::ProcessOptions options;
  options.environment["XDG_CACHE_HOME"] = cache.path().string();
  // prlimit sets the file-size limit on the host process, so that every file the host writes is
  // held to kLimit bytes.
  const auto result = testsupport::runProcess({"prlimit", "--fsize=" + std::to_string(kLimit), "--",
                                               testsupport::hostExecutable(), "--package", package.path().string()},
                                              options);
  EXPECT_EQ(result.exitCode, 5) << result.err;
  // The two codes are checked exactly as the platform reports them for a file-size failure during
  // the copy and during the export.
  EXPECT_EQ(result.out, "probe NSPOSIXErrorDomain:27\nexport AVFoundationErrorDomain:-11820\n");
  EXPECT_EQ(result.err, "");
  const auto edits = cache / "quorin" / "quorin-video-edits-v1";
  ASSERT_TRUE(std::filesystem::is_directory(edits));
  // Both failed jobs must leave no folder behind, as in the export test above.
  EXPECT_TRUE(std::filesystem::is_empty(edits));
}

}  // namespace
