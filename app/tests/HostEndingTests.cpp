// The ways the built host ends: every signal whose standard action ends a
// process, a reader of standard output that goes away, `host.exit` in the
// middle of a job, a main thread or a bundle load that never returns, and a
// bundle too large to load. Each ending that reaches the process's exit runs
// the census host (ThreadCensusHost.cpp), which says how many threads the
// host started still run when the static destructors begin: none may.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "testsupport/HttpServer.h"
#include "testsupport/MediaFixtures.h"
#include "testsupport/Process.h"
#include "testsupport/TempDir.h"

namespace {

using testsupport::ProcessOptions;
using testsupport::ProcessResult;

constexpr const char* kNoHostThreadAtExit = "thread census: 0 host threads at exit\n";
constexpr const char* kRanOutOfTime = "quorin-host: the shutdown did not finish in time; ending at once\n";

const std::string kLongJob = "11111111-2222-4333-8444-555555555555";
const std::string kShortJob = "66666666-7777-4888-9999-aaaaaaaaaaaa";

// The writing end of a FIFO, opened once the host opened the reading end,
// and held open (without a byte written) until the test ends, so the host's
// read never returns.
class SilentWriter {
 public:
  explicit SilentWriter(std::filesystem::path fifo) : fifo_(std::move(fifo)) {
    if (mkfifo(fifo_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
  }
  ~SilentWriter() {
    if (fd_ >= 0) close(fd_);
  }
  // True once the host is reading: opening without a reader fails with ENXIO.
  bool hostIsReading() {
    if (fd_ < 0) fd_ = open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    return fd_ >= 0;
  }

 private:
  std::filesystem::path fifo_;
  int fd_ = -1;
};

// The process id of the host started on `package`, or 0. Processes come
// and go while /proc is read: nothing here throws for one that went.
pid_t hostServing(const std::filesystem::path& package) {
  std::error_code error;
  for (std::filesystem::directory_iterator entry("/proc", error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry->path() / "cmdline", std::ios::binary);
    const std::string commandLine((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (commandLine.find(package.string() + '\0') != std::string::npos) return std::atoi(name.c_str());
  }
  return 0;
}

// Whether process `pid` runs a thread named `name`.
bool runsThreadNamed(pid_t pid, const std::string& name) {
  std::error_code error;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  for (std::filesystem::directory_iterator task(tasks, error), end; !error && task != end; task.increment(error)) {
    std::string comm;
    std::getline(std::ifstream(task->path() / "comm"), comm);
    if (comm == name) return true;
  }
  return false;
}

// The resident memory of process `pid` in MiB, or 0.
long residentMiB(pid_t pid) {
  if (pid == 0) return 0;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  long kiB = 0;
  for (std::string line; std::getline(status, line);) {
    if (std::sscanf(line.c_str(), "VmRSS: %ld kB", &kiB) == 1) return kiB / 1024;
  }
  return 0;
}

class HostEnding : public ::testing::Test {
 protected:
  ProcessResult runCensusHost(const std::string& bundle, ProcessOptions options) {
    testsupport::writeFile(package / "main.jsbundle", bundle);
    options.environment["XDG_CACHE_HOME"] = cache.path().string();
    options.timeout = std::chrono::seconds(120);
    return testsupport::runProcess({QUORIN_CENSUS_HOST_PATH, "--package", package.path().string()}, options);
  }

  std::filesystem::path edits() const { return cache / "quorin" / "quorin-video-edits-v1"; }

  // An app that probes the twenty-second movie, starts exporting all of it
  // under kLongJob, runs `then` meanwhile, and exits with 1 if anything
  // fails.
  static std::string exportingApp(const std::string& then) {
    const auto video = testsupport::sharedMovie("twenty-seconds.mp4", testsupport::videoArguments(20, 30, 640, 360));
    return "const editor = host.nativeModules.QuorinVideoEditor;\n"
           "const source = 'file://" + video.string() + "';\n"
           "async function run() {\n"
           "  const { fingerprint } = await editor.probe('" + kLongJob + "', source);\n"
           "  const exporting = editor.export('" + kLongJob + "', source, fingerprint, 0, 20000000, false);\n" +
           then +
           "}\n"
           "host.registerApp('main', () => run().catch((e) => { console.error(e.message); host.exit(1); }));\n";
  }

  testsupport::TempDir package;
  testsupport::TempDir cache;
};

// Each of these signals, sent while an export writes its output, ends the
// host through its shutdown: the export is cancelled, its folder with the
// private copy of the video is gone, and no thread the host started outlives
// it. SIGUSR1 is also the signal the JavaScript engine stops its own threads
// with; one from outside must not reach the engine.
TEST_F(HostEnding, EverySignalThatEndsAProcessEndsAnExportThroughTheShutdown) {
  const int signals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM};
  for (const int signal : signals) {
    SCOPED_TRACE(strsignal(signal));
    ProcessOptions options;
    options.signal = {signal, [&](const std::string&) { return std::filesystem::exists(edits() / kLongJob / "edited.mp4"); }};
    const auto result = runCensusHost(exportingApp("  await exporting;\n  console.log('the export ended');\n"), options);
    EXPECT_EQ(result.exitCode, 128 + signal) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, kNoHostThreadAtExit);
    ASSERT_TRUE(std::filesystem::is_directory(edits()));
    EXPECT_TRUE(std::filesystem::is_empty(edits()));
  }
}

TEST_F(HostEnding, EndingsWithoutASignalLeaveNoThreadAndNoJobFolder) {
  const auto video = testsupport::sharedMovie("twenty-seconds.mp4", testsupport::videoArguments(20, 30, 640, 360));
  // A source that takes a while to stage: an MPEG-4 file-type box, then
  // 190 MiB of nothing (sparse, so the test writes almost nothing).
  const auto large = package / "large.mp4";
  testsupport::writeFile(large, std::string("\0\0\0\x10" "ftypisom\0\0\0\0", 16));
  std::filesystem::resize_file(large, 190u * 1024 * 1024);
  const std::string editor =
      "const editor = host.nativeModules.QuorinVideoEditor;\n"
      "const source = 'file://" + video.string() + "';\n";
  struct Case {
    const char* name;
    std::string app;
    int exitCode;
  };
  const Case cases[] = {
      {"host.exit after a finished export",
       editor + "host.registerApp('main', async () => {\n"
                "  const { fingerprint } = await editor.probe('" + kShortJob + "', source);\n"
                "  await editor.export('" + kShortJob + "', source, fingerprint, 0, 500000, true);\n"
                "  editor.release('" + kShortJob + "');\n"
                "  host.exit(0);\n"
                "});\n",
       0},
      // The short probe ends while the large source is still being staged.
      {"host.exit in the middle of a probe",
       editor + "host.registerApp('main', async () => {\n"
                "  editor.probe('" + kLongJob + "', 'file://" + large.string() + "').catch(() => {});\n"
                "  await editor.probe('" + kShortJob + "', source);\n"
                "  host.exit(7);\n"
                "});\n",
       7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = runCensusHost(c.app, {});
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    EXPECT_EQ(result.err, kNoHostThreadAtExit);
    EXPECT_TRUE(!std::filesystem::exists(edits()) || std::filesystem::is_empty(edits()));
  }
}

// Transfers run on threads of their own (the request queue, the conversion of
// long bodies): ending after one, or while another still receives its body,
// leaves none of them running.
TEST_F(HostEnding, EndingsAroundATransferLeaveNoThread) {
  testsupport::HttpServer server([](const std::string& request, const testsupport::HttpServer::Connection& client) {
    if (request.starts_with("GET /whole ")) {
      const std::string body(4u << 20, 'a');
      client.write("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
      return;
    }
    // A body that stops coming after its first megabyte.
    client.write("HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\n" + std::string(1u << 20, 'b'));
    client.clientGone();
  });
  const std::string fetchWhole = "host.transfer.fetch(undefined, 'GET', '" + server.url("/whole") + "', {}, '')";
  const std::string fetchEndless = "host.transfer.fetch(undefined, 'GET', '" + server.url("/endless") + "', {}, '')";
  struct Case {
    const char* name;
    std::string app;
    std::string out;
  };
  const Case cases[] = {
      {"host.exit after a long body arrived",
       "host.registerApp('main', async () => {\n"
       "  console.log((await " + fetchWhole + ").body.length);\n"
       "  host.exit(3);\n"
       "});\n",
       "4194304\n"},
      {"host.exit while another body still comes",
       "host.registerApp('main', async () => {\n"
       "  " + fetchEndless + ".catch(() => {});\n"
       "  console.log((await " + fetchWhole + ").body.length);\n"
       "  host.exit(3);\n"
       "});\n",
       "4194304\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = runCensusHost(c.app, {});
    EXPECT_EQ(result.exitCode, 3) << result.err;
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, kNoHostThreadAtExit);
  }
}

// An idle host too: the engine's own handler of SIGUSR1 crashed on one
// that came from outside.
TEST_F(HostEnding, SIGUSR1FromOutsideEndsAnIdleHostCleanly) {
  ProcessOptions options;
  options.signal = {SIGUSR1, [](const std::string& out) { return out == "ready\n"; }};
  const auto result = runCensusHost("host.registerApp('main', () => console.log('ready'));", options);
  EXPECT_EQ(result.exitCode, 128 + SIGUSR1) << result.err;
  EXPECT_EQ(result.err, kNoHostThreadAtExit);
}

// `quorin-host … | head -c 1`: once the reader has gone, what the bundle
// prints is dropped, and the export goes on to its end.
TEST_F(HostEnding, AReaderOfStandardOutputThatGoesAwayEndsNothing) {
  ProcessOptions options;
  options.closeOutputAfter = 1;
  // Far more than a pipe holds, so some line surely meets the closed pipe.
  const auto result = runCensusHost(exportingApp("  for (let i = 0; i < 200000; i++) console.log('line ' + i);\n"
                                                 "  await exporting;\n"
                                                 "  editor.release('" + kLongJob + "');\n"
                                                 "  host.exit(0);\n"),
                                    options);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out.substr(0, 5), "line ");
  EXPECT_EQ(result.err, kNoHostThreadAtExit);
  ASSERT_TRUE(std::filesystem::is_directory(edits()));
  EXPECT_TRUE(std::filesystem::is_empty(edits()));
}

// The limit on ending counts from the signal, whatever a thread is stuck in:
// here the main thread, reading a sign-in data file from a FIFO that never
// delivers (a `--signin-data <(command)` whose command hangs).
TEST_F(HostEnding, SIGTERMEndsAHostWhoseMainThreadIsStuck) {
  testsupport::writeFile(package / "main.jsbundle", "host.registerApp('main', () => {});");
  SilentWriter writer(package / "signin.json");
  ProcessOptions options;
  options.timeout = std::chrono::seconds(60);
  options.signal = {SIGTERM, [&](const std::string&) { return writer.hostIsReading(); }};
  const auto result = testsupport::runProcess({testsupport::hostExecutable(), "--package", package.path().string(),
                                               "--signin-data", (package / "signin.json").string()},
                                              options);
  EXPECT_EQ(result.exitCode, 143) << result.err;
  EXPECT_EQ(result.err, kRanOutOfTime);
  ASSERT_TRUE(result.endedAfterSignal);
  // Five seconds from the signal, generously.
  EXPECT_LT(*result.endedAfterSignal, std::chrono::seconds(15));
}

// SIGTERM while a bundle of 64 MiB (a short script, then a comment) is being
// read and compiled: the host ends with the usual code once the engine is
// done with it. The signal goes once the JavaScript thread runs and the
// host's memory shows the load.
TEST_F(HostEnding, SIGTERMWhileTheBundleLoadsEndsWithItsCode) {
  testsupport::writeFile(package / "main.jsbundle", "host.registerApp('main', () => {}); //");
  std::filesystem::resize_file(package / "main.jsbundle", 64u * 1024 * 1024);
  ProcessOptions options;
  options.timeout = std::chrono::seconds(60);
  options.signal = {SIGTERM, [&](const std::string&) {
                      const pid_t host = hostServing(package.path());
                      return runsThreadNamed(host, "quorin.js") && residentMiB(host) > 150;
                    }};
  const auto result =
      testsupport::runProcess({QUORIN_CENSUS_HOST_PATH, "--package", package.path().string()}, options);
  EXPECT_EQ(result.exitCode, 143) << result.err;
  // Through the shutdown, or, where compiling takes longer than the limit
  // (a ThreadSanitizer build), through the deadline.
  EXPECT_TRUE(result.err == kNoHostThreadAtExit || result.err == kRanOutOfTime) << result.err;
}

// Started with standard streams closed (`quorin-host <&- >&-`), the host
// still ends on each signal with its code, whatever it printed before: its
// own descriptors never take a stream's number. Lines of every length from 1
// to 20 bytes go to both streams (an 8-byte one once silenced every signal);
// the app then asks a local server for something, which tells the test that
// all of them were written.
TEST_F(HostEnding, EverySignalEndsAHostStartedWithClosedStandardStreams) {
  std::atomic<int> asked{0};
  testsupport::HttpServer server([&](const std::string&, const testsupport::HttpServer::Connection& client) {
    ++asked;
    client.write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
  });
  const std::string app =
      "host.registerApp('main', () => {\n"
      "  for (let n = 0; n < 20; n++) { console.log('x'.repeat(n)); console.error('y'.repeat(n)); }\n"
      "  host.transfer.fetch(undefined, 'GET', '" + server.url("/ready") + "', {}, '').catch(() => {});\n"
      "});\n";
  std::string outLines, errLines;
  for (int n = 0; n < 20; ++n) {
    outLines += std::string(n, 'x') + "\n";
    errLines += std::string(n, 'y') + "\n";
  }
  // Every combination with SIGTERM; with all three closed, every signal (the
  // watcher takes them all alike, SIGUSR1 through the engine's filter too).
  std::vector<std::pair<std::set<int>, int>> cases;
  for (const std::set<int>& closed : std::vector<std::set<int>>{{0}, {1}, {2}, {0, 1}, {0, 2}, {1, 2}}) {
    cases.emplace_back(closed, SIGTERM);
  }
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM}) {
    cases.emplace_back(std::set<int>{0, 1, 2}, signal);
  }
  for (const auto& [closed, signal] : cases) {
    std::string streams;
    for (const int fd : closed) streams += std::to_string(fd) + " ";
    SCOPED_TRACE("closed: " + streams + strsignal(signal));
    ProcessOptions options;
    options.closedStreams.assign(closed.begin(), closed.end());
    const int before = asked.load();
    options.signal = {signal, [&](const std::string&) { return asked.load() > before; }};
    const auto result = runCensusHost(app, options);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 128 + signal) << result.err;
    EXPECT_EQ(result.out, closed.contains(1) ? "" : outLines);
    EXPECT_EQ(result.err, closed.contains(2) ? "" : errLines + kNoHostThreadAtExit);
  }
}

// A script that writes to a standard error nobody reads (`2>&1 | sleep 30`,
// a terminal stopped with Ctrl-S) blocks once the pipe is full; the limit
// on ending must still end the host, though its own message cannot go.
// Lines of a page each fill the pipe to its last byte.
TEST_F(HostEnding, SIGTERMEndsAHostBlockedOnAFullStandardError) {
  int unread[2];
  ASSERT_EQ(pipe2(unread, O_CLOEXEC), 0);
  const int capacity = fcntl(unread[0], F_GETPIPE_SZ);
  ProcessOptions options;
  options.standardError = unread[1];
  options.signal = {SIGTERM, [&](const std::string&) {
                      int queued = 0;
                      ioctl(unread[0], FIONREAD, &queued);
                      return queued == capacity;
                    }};
  const auto result =
      runCensusHost("host.registerApp('main', () => { for (;;) console.error('x'.repeat(4095)); });", options);
  close(unread[0]);
  close(unread[1]);
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 143);
  ASSERT_TRUE(result.endedAfterSignal);
  // Five seconds from the signal, generously.
  EXPECT_LT(*result.endedAfterSignal, std::chrono::seconds(15));
}

// A signal while the bundle's top level or the app's start function runs
// stops the script; that is no throw, and nothing says so.
TEST_F(HostEnding, ASignalDuringTheStartIsNotReportedAsAThrow) {
  struct Case {
    const char* name;
    const char* bundle;
  };
  const Case cases[] = {
      {"top level", "console.log('busy'); for (;;) {}\nhost.registerApp('main', () => {});"},
      {"start function", "host.registerApp('main', () => { console.log('busy'); for (;;) {} });"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProcessOptions options;
    options.signal = {SIGTERM, [](const std::string& out) { return out == "busy\n"; }};
    const auto result = runCensusHost(c.bundle, options);
    EXPECT_EQ(result.exitCode, 143);
    EXPECT_EQ(result.err, kNoHostThreadAtExit);
  }
}

// Once the end has begun, here with `host.exit` in the bundle's top level,
// the app's start function is not called.
TEST_F(HostEnding, NoAppStartsOnceTheEndHasBegun) {
  const auto result = runCensusHost("host.registerApp('main', () => console.log('started'));\nhost.exit(3);", {});
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, kNoHostThreadAtExit);
}

// `ulimit -n` too small for the start ends the host with one line and exit
// code 1 (it aborted, or crashed, depending on where the start ran out).
TEST_F(HostEnding, TooFewDescriptorsEndTheStartWithOneLine) {
  testsupport::writeFile(package / "main.jsbundle", "host.registerApp('main', () => { console.log('ran'); host.exit(0); });");
  for (const unsigned limit : {5u, 6u, 7u, 8u, 9u, 12u, 20u, 34u}) {
    SCOPED_TRACE(limit);
    ProcessOptions options;
    options.descriptorLimit = limit;
    const auto result =
        testsupport::runProcess({testsupport::hostExecutable(), "--package", package.path().string()}, options);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(result.err.starts_with("quorin-host: cannot start: too few file descriptors:")) << result.err;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
  }
  ProcessOptions enough;
  enough.descriptorLimit = 64;
  const auto result =
      testsupport::runProcess({testsupport::hostExecutable(), "--package", package.path().string()}, enough);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "ran\n");
}

// A bundle past 512 MiB is refused before it is read (a 2 GiB one took
// minutes and 6 GB, then crashed when ended). Sparse files: the test writes
// only the script.
TEST_F(HostEnding, ABundleTooLargeToLoadIsRefusedAtOnce) {
  const std::uintmax_t sizes[] = {512u * 1024 * 1024 + 1, 2048ull * 1024 * 1024};
  for (const auto size : sizes) {
    SCOPED_TRACE(size);
    testsupport::writeFile(package / "main.jsbundle", "host.registerApp('main', () => host.exit(0)); //");
    std::filesystem::resize_file(package / "main.jsbundle", size);
    ProcessOptions options;
    options.timeout = std::chrono::seconds(60);
    const auto result =
        testsupport::runProcess({QUORIN_CENSUS_HOST_PATH, "--package", package.path().string()}, options);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "quorin-host: the JavaScript bundle " + (package / "main.jsbundle").string() +
                              " is larger than 512 MiB\n" + kNoHostThreadAtExit);
  }
}

}  // namespace
