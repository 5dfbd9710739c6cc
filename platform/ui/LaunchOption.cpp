/*
 * Keeps the registered launch options in one function-local static list, in registration order,
 * which is built on first use. A second registration under a name already present is ignored.
 */
#include "ui/LaunchOption.h"

#include <algorithm>

namespace ui {

namespace {
std::vector<LaunchOption>& options() {
  static std::vector<LaunchOption> registered;
  return registered;
}
}  // namespace

const std::vector<LaunchOption>& registeredLaunchOptions() {
  return options();
}

LaunchOptionRegistration::LaunchOptionRegistration(LaunchOption option) {
  auto& registered = options();
  const bool present = std::ranges::any_of(registered, [&](const LaunchOption& o) { return o.name == option.name; });
  if (!present) registered.push_back(std::move(option));
}

}  // namespace ui
