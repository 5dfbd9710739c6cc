#pragma once

// Runs a program to its end and collects what it printed, for end-to-end
// tests of the host and for the command-line tools that make fixtures
// (ffmpeg, openssl).

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct ProcessResult {
  int exitCode = -1;       // the exit status, or 128 + signal number
  bool timedOut = false;   // killed after the time limit
  std::string out;
  std::string err;
  // From sending ProcessOptions::signal to the program's end; none when no
  // signal was sent.
  std::optional<std::chrono::milliseconds> endedAfterSignal;
};

// A signal to send once the program is ready for it: `ready` is asked with
// what the program printed on standard output so far, at least every 20 ms.
struct SignalWhen {
  int signal;
  std::function<bool(const std::string& out)> ready;
};

struct ProcessOptions {
  std::map<std::string, std::string> environment;  // added to (or replacing) the current one
  std::chrono::seconds timeout{120};
  std::string input;        // written to standard input
  std::string workingDirectory;
  std::optional<SignalWhen> signal;
  // Standard output is closed once this many bytes were read from it, as a
  // reader that goes away early does (`| head -c N`); what comes later is lost.
  std::optional<std::size_t> closeOutputAfter;
  // Standard streams (0, 1, 2) that the program starts with closed, as
  // `program <&- >&-` does; nothing of them is collected.
  std::vector<int> closedStreams;
  // A descriptor of the caller's that becomes the program's standard error
  // in place of the collected pipe (a pipe that nobody reads, say); it
  // must be close-on-exec.
  std::optional<int> standardError;
  // The program's limit on open descriptors (`ulimit -n`), set in the child
  // before the program starts.
  std::optional<unsigned> descriptorLimit;
};

ProcessResult runProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});

// The path of the built quorin-host.
std::string hostExecutable();

}  // namespace testsupport
