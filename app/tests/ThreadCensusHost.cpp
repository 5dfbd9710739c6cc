// quorin-host with a census of its threads when its exit reaches the static
// destructors: the process entry of the host, plus a handler registered
// last, so that it runs first once `std::exit` begins. It writes one line to
// standard error, "thread census: N host threads at exit", and the roles of
// the threads it counts (foundation/HostThreads.h).

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/AppDelegate.h"
#include "foundation/ClassRegistry.h"
#include "foundation/HostThreads.h"
#include "ui/UIApplicationMain.h"

namespace {

void countHostThreads() {
  std::string roles;
  const auto running = foundation::runningHostThreads();
  for (const auto& role : running) roles += " " + role;
  std::fprintf(stderr, "thread census: %zu host threads at exit%s\n", running.size(), roles.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const int exitCode =
      ui::UIApplicationMain(argc, argv, std::nullopt, foundation::NSStringFromClass<quorin::AppDelegate>());
  std::atexit(countHostThreads);
  std::exit(exitCode);
}
