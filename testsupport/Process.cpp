/*
 * Runs a program with fork and execvpe, feeding its standard input and collecting its standard
 * output and error through pipes until it ends or its time limit passes. The environment and
 * argument arrays are built before forking, so the child between fork and exec only needs
 * async-signal-safe calls. A fourth close-on-exec pipe tells the parent whether the start worked:
 * it reaches end of file on a successful exec, or carries the child's errno. The parent then polls
 * the pipes, may send a signal once a predicate on the output holds, and reaps the program.
 */
#include "testsupport/Process.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace testsupport {

namespace {

// Inherited entries without '=' are dropped, and a key in `extra` replaces the inherited value;
// the result comes out sorted by key.
std::vector<std::string> mergedEnvironment(const std::map<std::string, std::string>& extra) {
  std::map<std::string, std::string> all;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const auto equals = text.find('=');
    if (equals != std::string::npos) all[text.substr(0, equals)] = text.substr(equals + 1);
  }
  for (const auto& [key, value] : extra) all[key] = value;
  std::vector<std::string> result;
  for (const auto& [key, value] : all) result.push_back(key + "=" + value);
  return result;
}

// The pointers point into `strings`, which must outlive them and stay unchanged; the trailing null
// ends the array as exec expects.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (auto& s : strings) result.push_back(s.data());
  result.push_back(nullptr);
  return result;
}

// The child's side of `runProcess`, between fork and exec: only
// async-signal-safe calls, since other threads of the parent may hold locks.
[[noreturn]] void startChild(const int streams[3], const ProcessOptions& options, char* const* argv,
                             char* const* envp, int reportFailure) {
  // The copies made by dup2 on 0, 1 and 2 do not carry close-on-exec, so they survive exec while
  // the original pipe ends close.
  for (int fd = 0; fd < 3; ++fd) {
    if (dup2(streams[fd], fd) < 0) _exit(127);
  }
  // Closing comes after the dup2 calls, because a later dup2 onto that number would open it again.
  for (const int fd : options.closedStreams) close(fd);
  // The program starts with the three streams only, whatever the test
  // runner left open without close-on-exec.
  close_range(3, ~0u, CLOSE_RANGE_CLOEXEC);
  // A failed chdir reports its errno through the failure pipe like a failed exec, so the parent
  // throws with the reason.
  if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) {
    const int error = errno;
    [[maybe_unused]] const auto n = write(reportFailure, &error, sizeof error);
    _exit(127);
  }
  if (options.descriptorLimit) {
    const rlimit limit{*options.descriptorLimit, *options.descriptorLimit};
    // A failed setrlimit, like a failed dup2, writes nothing: the parent sees a normal start and
    // then an exit code of 127.
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(127);
  }
  execvpe(argv[0], argv, envp);
  const int error = errno;
  [[maybe_unused]] const auto n = write(reportFailure, &error, sizeof error);
  _exit(127);
}

}  // namespace

ProcessResult runProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
  int outPipe[2], errPipe[2], inPipe[2], failurePipe[2];
  // Every pipe is close-on-exec, so only the copies placed on 0, 1 and 2 reach the program.
  if (pipe2(outPipe, O_CLOEXEC) || pipe2(errPipe, O_CLOEXEC) || pipe2(inPipe, O_CLOEXEC) ||
      pipe2(failurePipe, O_CLOEXEC)) {
    throw std::runtime_error("pipe failed");
  }
  auto args = argv;
  auto env = mergedEnvironment(options.environment);
  auto argPointers = pointers(args);
  auto envPointers = pointers(env);
  // With standardError given, errPipe's write end goes unused in the child; once the parent closes
  // its own copy, errPipe reaches end of file at once and nothing is collected.
  const int streams[3] = {inPipe[0], outPipe[1], options.standardError.value_or(errPipe[1])};
  const pid_t pid = fork();
  if (pid == 0) startChild(streams, options, argPointers.data(), envPointers.data(), failurePipe[1]);
  // The parent closes the child's ends, so each pipe reports end of file once the program and
  // anything it started have closed theirs.
  close(inPipe[0]);
  close(outPipe[1]);
  close(errPipe[1]);
  close(failurePipe[1]);
  int failure = 0;
  // The read waits until the child either execs (0 bytes) or writes an errno; when fork failed
  // there is nothing to read.
  const bool failed = pid < 0 || read(failurePipe[0], &failure, sizeof failure) == sizeof failure;
  close(failurePipe[0]);
  if (failed) {
    // A child that reported a failure has already exited, so this waitpid does not wait long.
    if (pid > 0) waitpid(pid, nullptr, 0);
    close(inPipe[1]);
    close(outPipe[0]);
    close(errPipe[0]);
    throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(pid < 0 ? errno : failure));
  }

  ProcessResult result;
  size_t written = 0;
  // Closing standard input at once lets a program that reads it see end of input.
  if (options.input.empty()) {
    close(inPipe[1]);
    inPipe[1] = -1;
  }
  const auto deadline = std::chrono::steady_clock::now() + options.timeout;
  std::optional<std::chrono::steady_clock::time_point> signalled;
  std::array<pollfd, 3> fds{pollfd{outPipe[0], POLLIN, 0}, pollfd{errPipe[0], POLLIN, 0},
                            pollfd{inPipe[1], POLLOUT, 0}};
  // Counts the output pipes still being read; the loop runs until both are closed and the program
  // has been reaped.
  int open = 2;
  // The program may close its streams long before it ends (or start
  // without them): then only its end, a signal due or the time limit is
  // waited for.
  int status = 0;
  bool ended = false;
  while (open > 0 || !ended) {
    // The signal is sent at most once, as soon as `ready` first answers true for the output read
    // so far.
    if (options.signal && !signalled && options.signal->ready(result.out)) {
      kill(pid, options.signal->signal);
      signalled = std::chrono::steady_clock::now();
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timedOut = true;
      kill(pid, SIGKILL);
      break;
    }
    // While a signal is still due, or while only the program's end is awaited, poll wakes at least
    // every 20 ms, so `ready` and waitpid are checked even when no data arrives.
    if ((options.signal && !signalled) || open == 0) left = std::min(left, std::chrono::milliseconds(20));
    // A failed poll, such as one interrupted by a signal, only repeats the loop, which checks the
    // deadline again.
    if (poll(fds.data(), inPipe[1] >= 0 ? 3 : 2, static_cast<int>(left.count())) < 0) continue;
    for (int i = 0; i < 2; ++i) {
      // POLLHUP is handled too, so a closed pipe is read once, returns 0 and is closed; closed
      // entries have fd -1 and poll ignores them.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buffer[65536];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        (i == 0 ? result.out : result.err).append(buffer, static_cast<size_t>(n));
      }
      // With closeOutputAfter 100, the first read that brings the total to 100 or more closes the
      // pipe; that read is kept whole, so out may hold more than 100 bytes.
      const bool readerGoesAway = i == 0 && options.closeOutputAfter && result.out.size() >= *options.closeOutputAfter;
      if (n <= 0 || readerGoesAway) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
    if (inPipe[1] >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      // Input is written in pieces as the pipe accepts it; a write that fails, for example after
      // the program closed its input, closes the pipe and drops the rest.
      const ssize_t n = write(inPipe[1], options.input.data() + written, options.input.size() - written);
      if (n > 0) written += static_cast<size_t>(n);
      if (n <= 0 || written == options.input.size()) {
        close(inPipe[1]);
        inPipe[1] = -1;
      }
    }
    if (open == 0) ended = waitpid(pid, &status, WNOHANG) == pid;
  }
  for (int i = 0; i < 2; ++i) {
    if (fds[i].fd >= 0) close(fds[i].fd);
  }
  if (inPipe[1] >= 0) close(inPipe[1]);
  // After a timeout the program was sent SIGKILL, so this blocking wait returns once it has died.
  if (!ended) waitpid(pid, &status, 0);
  // A program killed by SIGKILL (9) gives 128 + 9 = 137.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (signalled) {
    // Measured once the program has been reaped, so the time includes reading the last of its
    // output.
    result.endedAfterSignal =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - *signalled);
  }
  return result;
}

std::string hostExecutable() {
  return QUORIN_HOST_PATH;
}

}  // namespace testsupport
