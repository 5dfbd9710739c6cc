// The process entry: hands control to the application with AppDelegate as
// its delegate and the standard application class.

#include <cstdlib>
#include <optional>

#include "app/AppDelegate.h"
#include "foundation/ClassRegistry.h"
#include "ui/UIApplicationMain.h"

int main(int argc, char** argv) {
  std::exit(ui::UIApplicationMain(argc, argv, std::nullopt, foundation::NSStringFromClass<quorin::AppDelegate>()));
}
