// The host's command line on arbitrary arguments (the input split at zero
// bytes, which no argument can hold), with one facility option registered:
// it parses or answers an error, and what it parses is what was given.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/LaunchArguments.h"

namespace {

const std::vector<ui::LaunchOption>& facilityOptions() {
  static const std::vector<ui::LaunchOption> options{
      {"--signin-data", "FILE", "what the account service answers", [](const std::string&) { return std::nullopt; }}};
  return options;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments{"quorin-host"};
  std::string current;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      arguments.push_back(std::move(current));
      current.clear();
    } else {
      current.push_back(static_cast<char>(data[i]));
    }
  }
  arguments.push_back(std::move(current));
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);

  const auto parsed = ui::parseLaunchArguments(static_cast<int>(arguments.size()), argv.data(), facilityOptions());
  if (const auto* result = std::get_if<ui::LaunchArguments>(&parsed)) {
    if (result->package && result->package->empty()) std::abort();
    for (const auto& given : result->facilityOptions) {
      if (given.value.empty()) std::abort();
    }
  }
  return 0;
}
