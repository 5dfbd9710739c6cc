#pragma once

// The application's run: makes the application and its delegate by class
// name, delivers the launch and the events of the command line, runs the main
// run loop on the calling thread (which becomes the main thread), and answers
// the exit code when the application ends (`UIApplication::terminate`, from
// `host.exit(code)`, or SIGINT / SIGTERM with 130 / 143).
//
// Contract:
// - `principalClassName` empty means the standard `UIApplication`; the
//   delegate class must be registered in `ClassRegistry<UIApplicationDelegate>`.
// - The launch options hold "UIApplicationLaunchOptionsURLKey" when the
//   process was started to open a URL (the first --open-url, wherever it
//   stands), else there are none. After the launch, every --open-url and
//   --continue-activity is delivered in command-line order through the
//   delegate's messages.
// - When the run loop ends, the delegate hears `applicationWillTerminate`,
//   then the application and the delegate are released (and with them the
//   runtime), then the main queue closes. If that has not ended the process
//   within `kShutdownLimit` (5 s), the process ends at once with the exit
//   code, from another thread and without running destructors.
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
