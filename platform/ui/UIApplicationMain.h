#pragma once

// The application's run: makes the application and its delegate by class
// name, delivers the launch and the events of the command line, runs the main
// run loop on the calling thread (which becomes the main thread), and answers
// the exit code when the application ends (`UIApplication::terminate`, from
// `host.exit(code)`, or a termination signal, SIGTERM with 143, say).
//
// Contract:
// - First, standard input, output and error that were closed are opened on
//   /dev/null (foundation/StandardStreams.h), so that nothing the host makes
//   takes their numbers. Then the start makes what the host needs from the
//   first instant (enough free descriptors, the signal watcher, the
//   deadline's thread); when it cannot, it prints "quorin-host: cannot
//   start: " and why, and answers 1.
// - `principalClassName` empty means the standard `UIApplication`; the
//   delegate class must be registered in `ClassRegistry<UIApplicationDelegate>`.
// - The launch options hold "UIApplicationLaunchOptionsURLKey" when the
//   process was started to open a URL (the first --open-url, wherever it
//   stands), else there are none. After the launch, every --open-url and
//   --continue-activity is delivered in command-line order through the
//   delegate's messages.
// - The end begins with `UIApplication::terminate` (`host.exit`, a failed
//   launch) or with a termination signal (foundation/TerminationSignals.h:
//   SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2 and SIGALRM give 128
//   plus the signal's number; SIGPIPE is ignored), at any moment from the
//   start of the call, before the launch too.
// - When the run loop ends, the delegate hears `applicationWillTerminate`,
//   then the application and the delegate are released (and with them the
//   runtime), then the main queue closes, then the process's background
//   threads end in their fixed order (foundation/BackgroundThreads.h); the
//   signal watcher and the deadline are joined before the call returns, so
//   no thread the host started runs once it has.
// - If all that has not ended within `kShutdownLimit` (5 s) from the moment
//   the end began, the process ends at once with the exit code, from another
//   thread and without running destructors (ui/ShutdownDeadline.h), however
//   stuck the main thread is.
// - Command-line errors print a message and the usage on stderr and answer
//   64; so does a facility's option (LaunchOption.h) whose value it refuses,
//   with the facility's message.
// Threads: call once, from the process's first thread.

#include <optional>
#include <string>

namespace ui {

int UIApplicationMain(int argc, char** argv, const std::optional<std::string>& principalClassName,
                      const std::optional<std::string>& delegateClassName);

}  // namespace ui
