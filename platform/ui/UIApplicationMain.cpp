#include "ui/UIApplicationMain.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>

#include "foundation/BackgroundThreads.h"
#include "foundation/ClassRegistry.h"
#include "foundation/FreeDescriptors.h"
#include "foundation/MainQueue.h"
#include "foundation/NSBundle.h"
#include "foundation/StandardStreams.h"
#include "foundation/TerminationSignals.h"
#include "ui/LaunchArguments.h"
#include "ui/ShutdownDeadline.h"
#include "ui/UIApplication.h"
#include "ui/UIWindowScene.h"

namespace ui {

namespace {

constexpr int kUsageError = 64;
constexpr int kSoftwareError = 70;
constexpr int kStartFailure = 1;
// The descriptors the host must be able to open when it starts: the start
// itself takes 11 (the signal watcher's 4, the engine's and the media
// framework's), and the rest leaves room for a few files, transfers and
// exports at once, each of which fails alone when it finds none.
constexpr int kDescriptorsAtStart = 32;
// How long the application may take to end once its end began.
constexpr std::chrono::seconds kShutdownLimit{5};

std::filesystem::path executableFolder(const char* argv0) {
  std::error_code error;
  auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) self = std::filesystem::absolute(argv0);
  return self.parent_path();
}

// Ends the application with `exitCode` from any thread, a signal watcher
// included: the deadline starts now, and the application's run loop stops
// (or, before the application exists, it is stopped as soon as it does).
class Ending {
 public:
  void begin(int exitCode) {
    deadline_.start(exitCode);
    int none = 0;
    beforeLaunch_.compare_exchange_strong(none, exitCode);
    if (auto application = UIApplication::sharedApplication()) application->terminate(exitCode);
  }

  // Main thread, once `application` is shared: an end that began before it
  // existed ends it now.
  void adopt(UIApplication& application) {
    if (const int exitCode = beforeLaunch_.load()) application.terminate(exitCode);
  }

  ShutdownDeadline& deadline() { return deadline_; }

 private:
  ShutdownDeadline deadline_{kShutdownLimit};
  std::atomic<int> beforeLaunch_{0};
};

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
  // Signals are watched from the first instant, before any thread that
  // could take one exists (threads inherit the mask), and the end can begin
  // at any time: even while the main thread is still blocked reading a file
  // the command line named.
  //
  // Nothing the start makes may take the number of a standard stream that
  // was closed, and what it cannot make ends the host with one line rather
  // than an abort.
  std::optional<Ending> ending;
  std::optional<foundation::TerminationSignals> signals;
  try {
    foundation::openStandardStreams();
    foundation::requireFreeDescriptors(kDescriptorsAtStart);
    ending.emplace();
    signals.emplace([&ending](int signal) { ending->begin(128 + signal); });
  } catch (const std::exception& failure) {
    std::cerr << "quorin-host: cannot start: " << failure.what() << std::endl;
    return kStartFailure;
  }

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
  application->setTerminationObserver([&ending](int exitCode) { ending->deadline().start(exitCode); });
  UIApplication::setSharedApplication(application);
  ending->adopt(*application);

  auto& mainQueue = foundation::MainQueue::shared();
  mainQueue.adoptCurrentThreadAsMain();
  mainQueue.post([&application, &arguments] { deliverLaunch(*application, arguments); });
  mainQueue.run();

  const int exitCode = application->exitCode().value_or(0);
  ending->deadline().start(exitCode);
  // The end, in this order: the delegate hears it; releasing the
  // application and its delegate shuts the runtime down (its modules cancel
  // their work, running script is stopped, the calls in flight are waited
  // for, unsettled promises are dropped, the JavaScript thread is joined);
  // the main queue drops the work still queued; the process's background
  // threads end, each stage as foundation/BackgroundThreads.h says. Leaving
  // this function joins the deadline and the signal watcher, so the
  // process's exit runs with no thread of the host left.
  delegate->applicationWillTerminate(*application);
  application->setDelegate(nullptr);
  delegate.reset();
  UIApplication::setSharedApplication(nullptr);
  application.reset();
  mainQueue.close();
  foundation::BackgroundThreads::endAll();
  std::cout.flush();
  return exitCode;
}

}  // namespace ui
