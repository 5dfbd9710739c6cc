#pragma once

// The host's command line: what the operating system would otherwise hand
// the application (its package, the URLs it is asked to open, the user
// activities it is asked to continue), and the options that platform
// facilities registered (LaunchOption.h).
//
//   quorin-host [--package DIR] [FACILITY-OPTION VALUE]... [--open-url URL]...
//               [--continue-activity TYPE URL]... [--help]
//
// An error message echoes what it refuses escaped and cut short
// (foundation/EscapedText.h), so that an argument cannot forge a line.
// Threads: any (pure function).

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "foundation/NSUserActivity.h"
#include "foundation/URL.h"
#include "ui/LaunchOption.h"

namespace ui {

// One application event to deliver after launch, in command-line order.
using LaunchEvent = std::variant<foundation::URL, foundation::NSUserActivity>;

// A facility's option with the value given to it.
struct GivenLaunchOption {
  LaunchOption option;
  std::string value;
};

struct LaunchArguments {
  std::optional<std::filesystem::path> package;
  std::vector<GivenLaunchOption> facilityOptions;  // in command-line order
  std::vector<LaunchEvent> events;
  bool help = false;

  // The URL the process was started to open: the first --open-url, wherever
  // it stands among the events.
  std::optional<foundation::URL> launchURL() const;
};

struct LaunchArgumentsError {
  std::string message;
};

std::variant<LaunchArguments, LaunchArgumentsError> parseLaunchArguments(
    int argc, const char* const* argv, const std::vector<LaunchOption>& facilityOptions = registeredLaunchOptions());

// The usage text printed for --help and after a command-line error.
std::string launchUsage(const std::vector<LaunchOption>& facilityOptions = registeredLaunchOptions());

}  // namespace ui
