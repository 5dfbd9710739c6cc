// The host's command line, with an option a facility registers.

#include <gtest/gtest.h>

#include "ui/LaunchArguments.h"

namespace {

using ui::LaunchArguments;
using ui::LaunchArgumentsError;

// One registered facility option whose value is named FILE; its callback returns nullopt for every
// value.
const std::vector<ui::LaunchOption> kFacilityOptions{
    {"--answers", "FILE", "what the service answers", [](const std::string&) { return std::nullopt; }}};

// Puts a program name in argv[0], as a real command line has, so each test lists only the options.
std::variant<LaunchArguments, LaunchArgumentsError> parse(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "quorin-host");
  return ui::parseLaunchArguments(static_cast<int>(arguments.size()), arguments.data(), kFacilityOptions);
}

// Facility options and events come back in two separate lists, each in command-line order, while
// --package fills a plain field.
TEST(LaunchArguments, EventsKeepTheirCommandLineOrder) {
  const auto parsed = parse({"--continue-activity", "com.quorin.view", "https://q.example/a", "--package", "/pkg",
                             "--answers", "/pkg/a.json", "--open-url", "quorin://b", "--answers", "/pkg/b.json",
                             "--open-url", "quorin://c"});
  const auto& arguments = std::get<LaunchArguments>(parsed);
  EXPECT_EQ(arguments.package, std::filesystem::path("/pkg"));
  ASSERT_EQ(arguments.facilityOptions.size(), 2u);
  EXPECT_EQ(arguments.facilityOptions[0].option.name, "--answers");
  EXPECT_EQ(arguments.facilityOptions[0].value, "/pkg/a.json");
  EXPECT_EQ(arguments.facilityOptions[1].value, "/pkg/b.json");
  ASSERT_EQ(arguments.events.size(), 3u);
  // --continue-activity takes two values: the activity type, then the webpage URL.
  const auto& activity = std::get<foundation::NSUserActivity>(arguments.events[0]);
  EXPECT_EQ(activity.activityType, "com.quorin.view");
  EXPECT_EQ(activity.webpageURL->absoluteString(), "https://q.example/a");
  EXPECT_EQ(std::get<foundation::URL>(arguments.events[1]).absoluteString(), "quorin://b");
  // The first URL to open is the launch's, though an activity comes first.
  EXPECT_EQ(arguments.launchURL()->absoluteString(), "quorin://b");
}

TEST(LaunchArguments, WithoutAURLToOpenTheLaunchHasNone) {
  const auto parsed = parse({"--continue-activity", "com.quorin.view", "https://q.example/a"});
  // An activity alone gives the launch no URL.
  EXPECT_FALSE(std::get<LaunchArguments>(parsed).launchURL());
}

TEST(LaunchArguments, RefusesWhatItCannotUse) {
  // What is echoed comes escaped, so that it cannot forge a line, and cut
  // after 200 bytes at a character's start.
  const std::string longURL = "x" + std::string(128 * 1024, 'y');
  // 199 one-byte characters, then two two-byte ones: the first 200 bytes end halfway into the
  // first é, so the cut falls back to byte 199 and only the a's are kept.
  const std::string cutInACharacter = std::string(199, 'a') + "\u00e9\u00e9";
  // The ellipsis that marks where an echoed value was cut.
  const std::string cut = "\u2026";
  // Control characters such as ESC, CR, LF and tab are echoed as backslash escapes, and so are
  // U+009B and U+202E; the long URL keeps its first 200 bytes, an x and 199 y's, before the
  // ellipsis.
  const std::vector<std::pair<std::vector<const char*>, std::string>> cases{
      {{"--verbose"}, "unknown option: --verbose"},
      {{"--signin-data", "x.json"}, "unknown option: --signin-data"},  // not registered here
      {{"--package"}, "--package needs a folder"},
      {{"--open-url"}, "--open-url needs a URL"},
      {{"--answers"}, "--answers needs a file"},
      {{"--answers", ""}, "--answers needs a file"},
      {{"--open-url", "chat/1"}, "--open-url: not an absolute URL: chat/1"},
      {{"--continue-activity", "type"}, "--continue-activity needs a type and a URL"},
      {{"--x\nquorin-host: forged line"}, "unknown option: --x\\nquorin-host: forged line"},
      {{"--open-url", "\x1b[2Jbad\r\u009b\u202e"}, "--open-url: not an absolute URL: \\x1b[2Jbad\\r\\u009b\\u202e"},
      {{"--continue-activity", "type", "\tno url"}, "--continue-activity: not an absolute URL: \\tno url"},
      {{"--open-url", longURL.c_str()}, "--open-url: not an absolute URL: x" + std::string(199, 'y') + cut},
      {{cutInACharacter.c_str()}, "unknown option: " + std::string(199, 'a') + cut},
  };
  for (const auto& [arguments, message] : cases) {
    // Names the failing case by its expected message.
    SCOPED_TRACE(message);
    const auto parsed = parse(arguments);
    // Stops this case before std::get could throw on a parse that succeeded.
    ASSERT_TRUE(std::holds_alternative<LaunchArgumentsError>(parsed));
    EXPECT_EQ(std::get<LaunchArgumentsError>(parsed).message, message);
  }
}

// The first usage line lists the built-in options around the registered one; each help line pads
// the option and its value name out to a fixed column before the description.
TEST(LaunchArguments, TheUsageNamesTheRegisteredOptions) {
  const std::string usage = ui::launchUsage(kFacilityOptions);
  EXPECT_EQ(usage.substr(0, usage.find('\n')),
            "usage: quorin-host [--package DIR] [--answers FILE] [--open-url URL]... "
            "[--continue-activity TYPE URL]...");
  EXPECT_NE(usage.find("\n  --answers FILE                 what the service answers\n"), std::string::npos) << usage;
}

}  // namespace
