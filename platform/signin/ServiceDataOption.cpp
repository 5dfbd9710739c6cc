// The host's command-line option `--signin-data FILE`: the file of the
// account service's answers, loaded into the shared client before launch.

#include <exception>

#include "signin/SignInClient.h"
#include "ui/LaunchOption.h"

namespace signin {

namespace {

const ui::LaunchOptionRegistration serviceDataOption({
    "--signin-data",
    "FILE",
    "what the Google account service answers (JSON, see the README)",
    [](const std::string& file) -> std::optional<std::string> {
      try {
        SignInClient::sharedInstance().loadServiceData(file);
      } catch (const std::exception& error) {
        return error.what();
      }
      return std::nullopt;
    },
});

}  // namespace

}  // namespace signin
