#include "ui/LaunchArguments.h"

#include <string_view>

namespace ui {

std::string launchUsage() {
  return "usage: quorin-host [--package DIR] [--signin-data FILE] [--open-url URL]... [--continue-activity TYPE URL]...\n"
         "\n"
         "  --package DIR                  the application package (default: the executable's folder)\n"
         "  --signin-data FILE             what the Google account service answers (JSON, see the README)\n"
         "  --open-url URL                 open URL after launch; the first one is also a launch option\n"
         "  --continue-activity TYPE URL   continue a user activity of TYPE for the web page URL\n"
         "  --help                         print this text\n";
}

std::variant<LaunchArguments, LaunchArgumentsError> parseLaunchArguments(int argc, const char* const* argv) {
  LaunchArguments result;
  auto value = [&](int& i) -> std::optional<std::string> {
    if (i + 1 >= argc) return std::nullopt;
    return std::string(argv[++i]);
  };
  auto absoluteURL = [](const std::string& text) { return foundation::URL::URLWithString(text); };

  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--help" || option == "-h") {
      result.help = true;
    } else if (option == "--package") {
      auto folder = value(i);
      if (!folder || folder->empty()) return LaunchArgumentsError{"--package needs a folder"};
      result.package = *folder;
    } else if (option == "--signin-data") {
      auto file = value(i);
      if (!file || file->empty()) return LaunchArgumentsError{"--signin-data needs a file"};
      result.signInData = *file;
    } else if (option == "--open-url") {
      auto text = value(i);
      if (!text) return LaunchArgumentsError{"--open-url needs a URL"};
      auto url = absoluteURL(*text);
      if (!url) return LaunchArgumentsError{"--open-url: not an absolute URL: " + *text};
      result.events.emplace_back(*url);
    } else if (option == "--continue-activity") {
      auto type = value(i);
      auto text = type ? value(i) : std::nullopt;
      if (!type || !text) return LaunchArgumentsError{"--continue-activity needs a type and a URL"};
      auto url = absoluteURL(*text);
      if (!url) return LaunchArgumentsError{"--continue-activity: not an absolute URL: " + *text};
      result.events.emplace_back(foundation::NSUserActivity{*type, *url});
    } else {
      return LaunchArgumentsError{"unknown option: " + std::string(option)};
    }
  }
  return result;
}

}  // namespace ui
