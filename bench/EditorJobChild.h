#pragma once

// The host's side of the editor benchmarks, run as a child process so that
// its time and peak memory are measured exactly as the tools' are:
//
//   BENCH --stage JOB_ID URI
//   BENCH --probe JOB_ID URI
//   BENCH --export JOB_ID URI FINGERPRINT START_US END_US
//
// stage the source alone (admit the job, copy and hash, delete the folder),
// or run the editor's `probe` or `export` (sound kept) as the bundle would
// reach them, and print the result one "key=value" line per entry (staging
// prints the fingerprint).
//
// Contract: `runEditorJobChild` answers empty when the arguments name no
// job (the process is the benchmark itself); otherwise the exit status: 0
// after printing the result, 1 with the failure on standard error, 64 for
// malformed arguments. `readResultValue` reads one entry back from the
// child's output file ("" when missing).
// Threads: the main thread; probe and export run on the shared concurrent
// executor, staging alone on the main thread.

#include <filesystem>
#include <optional>
#include <string>

namespace bench {

std::optional<int> runEditorJobChild(int argc, char** argv);

std::string readResultValue(const std::filesystem::path& outputFile, const std::string& key);

}  // namespace bench
