/*
 * Spawns benchmark children with output sent to a file, times them and reads their peak memory,
 * then offers helpers to pull figures back from that file and summarize rounds. runMeasured ends
 * the whole benchmark on any failure, so callers only see successful runs. readFigure likewise
 * ends it when its pattern is absent.
 */
#include "bench/MeasuredProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>

namespace bench {

Measurement runMeasured(const std::vector<std::string>& command, const std::filesystem::path& outputFile) {
  std::vector<char*> arguments;
  for (const auto& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  const std::string output = outputFile.empty() ? "/dev/null" : outputFile.string();

  // Spawned rather than forked: a fork would leave this process's memory
  // write-protected, and the next in-process measurement would pay a page
  // fault for every page it writes.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The file is truncated on every run, so a shared log holds only the latest child's output;
  // figures must be read before the next run.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);

  // The clock starts before the spawn, so the time includes exec and the child's startup.
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  // wait4 returns that child's own resource usage; on Linux ru_maxrss is in kilobytes.
  if (spawned != 0 || wait4(child, &status, 0, &usage) != child) {
    std::fprintf(stderr, "cannot run %s\n", command[0].c_str());
    std::exit(1);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed (status %d); its output: %s\n", command[0].c_str(), status, output.c_str());
    std::exit(1);
  }
  return {seconds, usage.ru_maxrss};
}

double readFigure(const std::filesystem::path& outputFile, const std::string& pattern, const std::string& figure) {
  std::ifstream in(outputFile);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::smatch match;
  if (!std::regex_search(text, match, std::regex(pattern))) {
    std::fprintf(stderr, "no %s figure in %s\n", figure.c_str(), outputFile.c_str());
    std::exit(1);
  }
  return std::stod(match[1]);
}

// Relies on Linux's /proc filesystem.
std::filesystem::path selfExecutable() { return std::filesystem::read_symlink("/proc/self/exe"); }

// Takes a copy, so sorting leaves the caller's order alone. Needs at least one value; for an even
// count it picks the upper middle, so {1,2,3,4} gives 3.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void warmPageCache(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> buffer(1 << 20);
  // Reads in 1 MiB chunks until a short read or the end. The data is thrown away; only the reading
  // matters.
  while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()))) {
  }
}

}  // namespace bench
