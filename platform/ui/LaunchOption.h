#pragma once

// A command-line option that a platform facility adds to the host at load
// time: what the operating system would otherwise hand that facility (the
// answers of the sign-in library's account service, say). The application
// layer parses it without knowing the facility.
//
// Contract:
// - A facility declares one `LaunchOptionRegistration` at namespace scope.
//   Options keep the order in which they registered; a second registration
//   under a present name is ignored.
// - The option takes one non-empty value. `UIApplicationMain` hands each
//   value given to `apply`, in command-line order, after the command line
//   was parsed and before the launch; an error text that `apply` answers
//   ends the host with exit code 64.
// Threads: registration during static initialisation; reads afterwards,
// from any thread.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ui {

struct LaunchOption {
  std::string name;       // "--signin-data"
  std::string valueName;  // "FILE", as the usage text shows the value
  std::string summary;    // what the option does, for the usage text
  // Takes the value; answers an error text when it cannot be used.
  std::function<std::optional<std::string>(const std::string& value)> apply;
};

// The options registered so far, in registration order.
const std::vector<LaunchOption>& registeredLaunchOptions();

struct LaunchOptionRegistration {
  explicit LaunchOptionRegistration(LaunchOption option);
};

}  // namespace ui
