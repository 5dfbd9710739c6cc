// The host's command line.

#include <gtest/gtest.h>

#include "ui/LaunchArguments.h"

namespace {

using ui::LaunchArguments;
using ui::LaunchArgumentsError;

std::variant<LaunchArguments, LaunchArgumentsError> parse(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "quorin-host");
  return ui::parseLaunchArguments(static_cast<int>(arguments.size()), arguments.data());
}

TEST(LaunchArguments, EventsKeepTheirCommandLineOrder) {
  const auto parsed = parse({"--continue-activity", "com.quorin.view", "https://q.example/a", "--package", "/pkg",
                             "--signin-data", "/pkg/signin.json", "--open-url", "quorin://b"});
  const auto& arguments = std::get<LaunchArguments>(parsed);
  EXPECT_EQ(arguments.package, std::filesystem::path("/pkg"));
  EXPECT_EQ(arguments.signInData, std::filesystem::path("/pkg/signin.json"));
  ASSERT_EQ(arguments.events.size(), 2u);
  const auto& activity = std::get<foundation::NSUserActivity>(arguments.events[0]);
  EXPECT_EQ(activity.activityType, "com.quorin.view");
  EXPECT_EQ(activity.webpageURL->absoluteString(), "https://q.example/a");
  EXPECT_EQ(std::get<foundation::URL>(arguments.events[1]).absoluteString(), "quorin://b");
}

TEST(LaunchArguments, RefusesWhatItCannotUse) {
  const std::vector<std::pair<std::vector<const char*>, std::string>> cases{
      {{"--verbose"}, "unknown option: --verbose"},
      {{"--package"}, "--package needs a folder"},
      {{"--open-url"}, "--open-url needs a URL"},
      {{"--signin-data"}, "--signin-data needs a file"},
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

}  // namespace
