#pragma once

// Runs a program to its end and collects what it printed, for end-to-end
// tests of the host and for the command-line tools that make fixtures
// (ffmpeg, openssl).

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

struct ProcessResult {
  int exitCode = -1;       // the exit status, or 128 + signal number
  bool timedOut = false;   // killed after the time limit
  std::string out;
  std::string err;
};

struct ProcessOptions {
  std::map<std::string, std::string> environment;  // added to (or replacing) the current one
  std::chrono::seconds timeout{120};
  std::string input;        // written to standard input
  std::string workingDirectory;
};

ProcessResult runProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});

// The path of the built quorin-host.
std::string hostExecutable();

}  // namespace testsupport
