// The host's command line, with an option a facility registers.

#include <gtest/gtest.h>

#include "ui/LaunchArguments.h"

namespace {

using ui::LaunchArguments;
using ui::LaunchArgumentsError;

const std::vector<ui::LaunchOption> kFacilityOptions{
    {"--answers", "FILE", "what the service answers", [](const std::string&) { return std::nullopt; }}};

std::variant<LaunchArguments, LaunchArgumentsError> parse(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "quorin-host");
  return ui::parseLaunchArguments(static_cast<int>(arguments.size()), arguments.data(), kFacilityOptions);
}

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
  const auto& activity = std::get<foundation::NSUserActivity>(arguments.events[0]);
  EXPECT_EQ(activity.activityType, "com.quorin.view");
  EXPECT_EQ(activity.webpageURL->absoluteString(), "https://q.example/a");
  EXPECT_EQ(std::get<foundation::URL>(arguments.events[1]).absoluteString(), "quorin://b");
  // The first URL to open is the launch's, though an activity comes first.
  EXPECT_EQ(arguments.launchURL()->absoluteString(), "quorin://b");
}

TEST(LaunchArguments, WithoutAURLToOpenTheLaunchHasNone) {
  const auto parsed = parse({"--continue-activity", "com.quorin.view", "https://q.example/a"});
  EXPECT_FALSE(std::get<LaunchArguments>(parsed).launchURL());
}

TEST(LaunchArguments, RefusesWhatItCannotUse) {
  const std::vector<std::pair<std::vector<const char*>, std::string>> cases{
      {{"--verbose"}, "unknown option: --verbose"},
      {{"--signin-data", "x.json"}, "unknown option: --signin-data"},  // not registered here
      {{"--package"}, "--package needs a folder"},
      {{"--open-url"}, "--open-url needs a URL"},
      {{"--answers"}, "--answers needs a file"},
      {{"--answers", ""}, "--answers needs a file"},
      {{"--open-url", "chat/1"}, "--open-url: not an absolute URL: chat/1"},
      {{"--continue-activity", "type"}, "--continue-activity needs a type and a URL"},
  };
  for (const auto& [arguments, message] : cases) {
    SCOPED_TRACE(message);
    const auto parsed = parse(arguments);
    ASSERT_TRUE(std::holds_alternative<LaunchArgumentsError>(parsed));
    EXPECT_EQ(std::get<LaunchArgumentsError>(parsed).message, message);
  }
}

TEST(LaunchArguments, TheUsageNamesTheRegisteredOptions) {
  const std::string usage = ui::launchUsage(kFacilityOptions);
  EXPECT_EQ(usage.substr(0, usage.find('\n')),
            "usage: quorin-host [--package DIR] [--answers FILE] [--open-url URL]... "
            "[--continue-activity TYPE URL]...");
  EXPECT_NE(usage.find("\n  --answers FILE                 what the service answers\n"), std::string::npos) << usage;
}

}  // namespace
