#pragma once

// Runs a program as a child process and measures it the same way for the
// host's own work and for the tools it is compared with: the wall time from
// the start to the child's exit, and the child's peak resident memory.
//
// Contract: `command[0]` is looked up on PATH; the child's standard output
// and error go to `outputFile` (discarded when empty). A child that cannot
// start, ends on a signal or exits with a status other than 0 ends the
// benchmark with a message (its output is kept for reading).
// Threads: call from one thread at a time; it blocks until the child ends.

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

struct Measurement {
  double seconds = 0;
  long peakKilobytes = 0;
};

Measurement runMeasured(const std::vector<std::string>& command, const std::filesystem::path& outputFile = {});

// The number that the first group of `pattern` matches in a child's output
// file; a file without it ends the benchmark with a message naming `figure`.
double readFigure(const std::filesystem::path& outputFile, const std::string& pattern, const std::string& figure);

// This benchmark's own executable, for running a part of the work in a child.
std::filesystem::path selfExecutable();

double median(std::vector<double> values);

// Reads `file` once, so that every measured round starts from the page cache.
void warmPageCache(const std::filesystem::path& file);

}  // namespace bench
