/*
 * Parses the host's command line into either a LaunchArguments value or the first error, and
 * builds the matching usage text. Arguments are read left to right. Built-in options are matched
 * first, then registered facility options by exact name, and the value lambda consumes the next
 * argument for each option that takes one. URLs and user activities share one event list, kept in
 * command-line order.
 */
#include "ui/LaunchArguments.h"

#include <algorithm>
#include <string_view>

#include "foundation/ASCIILowercase.h"
#include "foundation/EscapedText.h"

namespace ui {

namespace {

// One usage line: the option and its value, then what it does in a column.
std::string usageLine(const std::string& option, const std::string& summary) {
  constexpr std::size_t kColumn = 33;
  std::string line = "  " + option;
  // Pads to column 33, or adds one space when the option is wider. Example: "  --package DIR" is
  // 15 characters, so 18 spaces follow.
  line.append(line.size() < kColumn ? kColumn - line.size() : 1, ' ');
  return line + summary + "\n";
}

}  // namespace

std::optional<foundation::URL> LaunchArguments::launchURL() const {
  for (const auto& event : events) {
    // Skips user activities, so the first URL is found even when activities come before it.
    if (const auto* url = std::get_if<foundation::URL>(&event)) return *url;
  }
  return std::nullopt;
}

std::string launchUsage(const std::vector<LaunchOption>& facilityOptions) {
  std::string synopsis = "usage: quorin-host [--package DIR]";
  std::string lines = usageLine("--package DIR", "the application package (default: the executable's folder)");
  for (const auto& option : facilityOptions) {
    synopsis += " [" + option.name + " " + option.valueName + "]";
    lines += usageLine(option.name + " " + option.valueName, option.summary);
  }
  // The repeatable options and --help come after the facility options, both in the synopsis and in
  // the list.
  synopsis += " [--open-url URL]... [--continue-activity TYPE URL]...\n";
  lines += usageLine("--open-url URL", "open URL after launch; the first one is also a launch option") +
           usageLine("--continue-activity TYPE URL", "continue a user activity of TYPE for the web page URL") +
           usageLine("--help", "print this text");
  return synopsis + "\n" + lines;
}

std::variant<LaunchArguments, LaunchArgumentsError> parseLaunchArguments(
    int argc, const char* const* argv, const std::vector<LaunchOption>& facilityOptions) {
  LaunchArguments result;
  // Advances i past the value it takes, so the loop's ++i lands on the next option. At the last
  // argument it answers none and does not move.
  auto value = [&](int& i) -> std::optional<std::string> {
    if (i + 1 >= argc) return std::nullopt;
    return std::string(argv[++i]);
  };
  auto absoluteURL = [](const std::string& text) { return foundation::URL::URLWithString(text); };

  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    // This is looked up for every argument but used only when no built-in option matches, so a
    // built-in name shadows a facility option of the same name.
    const auto facilityOption =
        std::ranges::find_if(facilityOptions, [&](const LaunchOption& o) { return o.name == option; });
    if (option == "--help" || option == "-h") {
      result.help = true;
    } else if (option == "--package") {
      auto folder = value(i);
      // An empty folder is refused just like a missing one.
      if (!folder || folder->empty()) return LaunchArgumentsError{"--package needs a folder"};
      result.package = *folder;
    } else if (option == "--open-url") {
      auto text = value(i);
      if (!text) return LaunchArgumentsError{"--open-url needs a URL"};
      auto url = absoluteURL(*text);
      if (!url) return LaunchArgumentsError{"--open-url: not an absolute URL: " + foundation::echoedText(*text)};
      result.events.emplace_back(*url);
    } else if (option == "--continue-activity") {
      auto type = value(i);
      // The URL is read only when a type was found, so a lone trailing --continue-activity gives a
      // single error.
      auto text = type ? value(i) : std::nullopt;
      if (!type || !text) return LaunchArgumentsError{"--continue-activity needs a type and a URL"};
      auto url = absoluteURL(*text);
      if (!url) {
        return LaunchArgumentsError{"--continue-activity: not an absolute URL: " + foundation::echoedText(*text)};
      }
      result.events.emplace_back(foundation::NSUserActivity{*type, *url});
    } else if (facilityOption != facilityOptions.end()) {
      auto given = value(i);
      if (!given || given->empty()) {
        // The value name is lowercased for the message, for example "--signin-data needs a file".
        return LaunchArgumentsError{facilityOption->name + " needs a " + foundation::asciiLowercased(facilityOption->valueName)};
      }
      result.facilityOptions.push_back({*facilityOption, *given});
    } else {
      // Parsing stops at the first error, and nothing parsed so far is returned.
      return LaunchArgumentsError{"unknown option: " + foundation::echoedText(option)};
    }
  }
  // --help only sets a flag and parsing goes on, so a later error is still reported instead.
  return result;
}

}  // namespace ui
