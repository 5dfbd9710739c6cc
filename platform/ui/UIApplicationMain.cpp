#include "ui/UIApplicationMain.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "foundation/ClassRegistry.h"
#include "foundation/MainQueue.h"
#include "foundation/NSBundle.h"
#include "ui/LaunchArguments.h"
#include "ui/UIApplication.h"
#include "ui/UIWindowScene.h"

namespace ui {

namespace {

constexpr int kUsageError = 64;
constexpr int kSoftwareError = 70;
// How long the application may take to end once its run loop has ended.
constexpr std::chrono::seconds kShutdownLimit{5};

std::filesystem::path executableFolder(const char* argv0) {
  std::error_code error;
  auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) self = std::filesystem::absolute(argv0);
  return self.parent_path();
}

// SIGINT and SIGTERM end the application through the main queue. The signals
// are blocked in every thread (threads made later inherit the mask) and a
// watcher thread takes them with sigwait, so no handler runs at a random point.
void watchTerminationSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::thread([signals] {
    for (;;) {
      int received = 0;
      if (sigwait(&signals, &received) != 0) continue;
      if (auto application = UIApplication::sharedApplication()) {
        application->terminate(128 + received);
      }
    }
  }).detach();
}

// Whatever still runs once the shutdown has had its time (a native call on
// the JavaScript thread that never returns, a job that ignores its cancel)
// must not keep the process alive: it then ends at once, with its exit code,
// and without running the destructors that such a thread might still need.
void endProcessIfShutdownHangs(int exitCode) {
  std::thread([exitCode] {
    std::this_thread::sleep_for(kShutdownLimit);
    // Not std::cerr: the thread that hangs may hold its lock.
    static constexpr char message[] = "quorin-host: the shutdown did not finish in time; ending at once\n";
    [[maybe_unused]] const auto written = write(STDERR_FILENO, message, sizeof message - 1);
    std::_Exit(exitCode);
  }).detach();
}

void deliverLaunch(UIApplication& application, const LaunchArguments& arguments) {
  auto delegate = application.delegate();
  // The launch scene, in which the application shows its window.
  auto scene = std::make_shared<UIWindowScene>();
  scene->setActivationState(UISceneActivationState::foregroundInactive);
  application.connectScene(scene);
  std::optional<foundation::Dictionary> launchOptions;
  if (auto url = arguments.launchURL()) {
    launchOptions = foundation::Dictionary{{"UIApplicationLaunchOptionsURLKey", *url}};
  }
  delegate->willFinishLaunchingWithOptions(application, launchOptions);
  delegate->didFinishLaunchingWithOptions(application, launchOptions);
  scene->setActivationState(UISceneActivationState::foregroundActive);
  delegate->applicationDidBecomeActive(application);
  for (const auto& event : arguments.events) {
    if (const auto* url = std::get_if<foundation::URL>(&event)) {
      delegate->openURL(application, *url, {});
    } else {
      delegate->continueUserActivity(application, std::get<foundation::NSUserActivity>(event),
                                     [](std::optional<RestorableObjects>) {});
    }
  }
}

}  // namespace

int UIApplicationMain(int argc, char** argv, const std::optional<std::string>& principalClassName,
                      const std::optional<std::string>& delegateClassName) {
  auto parsed = parseLaunchArguments(argc, argv);
  if (const auto* error = std::get_if<LaunchArgumentsError>(&parsed)) {
    std::cerr << "quorin-host: " << error->message << "\n\n" << launchUsage();
    return kUsageError;
  }
  const auto& arguments = std::get<LaunchArguments>(parsed);
  if (arguments.help) {
    std::cout << launchUsage();
    return 0;
  }
  for (const auto& [option, value] : arguments.facilityOptions) {
    if (auto error = option.apply(value)) {
      std::cerr << "quorin-host: " << *error << std::endl;
      return kUsageError;
    }
  }
  foundation::NSBundle::setMainBundlePath(arguments.package.value_or(executableFolder(argv[0])));

  auto application = foundation::ClassRegistry<UIApplication>::shared().create(
      principalClassName.value_or(foundation::NSStringFromClass<UIApplication>()));
  auto delegate = foundation::ClassRegistry<UIApplicationDelegate>::shared().create(delegateClassName.value_or(""));
  if (!application || !delegate) {
    std::cerr << "quorin-host: no application or delegate class named "
              << (application ? delegateClassName.value_or("") : principalClassName.value_or("")) << std::endl;
    return kSoftwareError;
  }
  application->setDelegate(delegate);
  UIApplication::setSharedApplication(application);
  watchTerminationSignals();

  auto& mainQueue = foundation::MainQueue::shared();
  mainQueue.adoptCurrentThreadAsMain();
  mainQueue.post([&application, &arguments] { deliverLaunch(*application, arguments); });
  mainQueue.run();

  const int exitCode = application->exitCode().value_or(0);
  endProcessIfShutdownHangs(exitCode);
  delegate->applicationWillTerminate(*application);
  application->setDelegate(nullptr);
  delegate.reset();
  UIApplication::setSharedApplication(nullptr);
  application.reset();
  mainQueue.close();
  std::cout.flush();
  return exitCode;
}

}  // namespace ui
