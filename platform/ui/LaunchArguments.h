#pragma once

// The host's command line: what the operating system would otherwise hand
// the application (its package, the URLs it is asked to open, the user
// activities it is asked to continue).
//
//   quorin-host [--package DIR] [--signin-data FILE] [--open-url URL]...
//               [--continue-activity TYPE URL]... [--help]
//
// --signin-data names the JSON file that stands in for the Google account
// service (what it answers to the sign-in library).
//
// Threads: any (pure function).

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "foundation/NSUserActivity.h"
#include "foundation/URL.h"

namespace ui {

// One application event to deliver after launch, in command-line order.
using LaunchEvent = std::variant<foundation::URL, foundation::NSUserActivity>;

struct LaunchArguments {
  std::optional<std::filesystem::path> package;
  std::optional<std::filesystem::path> signInData;
  std::vector<LaunchEvent> events;
  bool help = false;
};

struct LaunchArgumentsError {
  std::string message;
};

std::variant<LaunchArguments, LaunchArgumentsError> parseLaunchArguments(int argc, const char* const* argv);

// The usage text printed for --help and after a command-line error.
std::string launchUsage();

}  // namespace ui
