#include "runtime/RuntimeFactory.h"

#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <system_error>
#include <variant>

#include "foundation/BoundedRead.h"
#include "foundation/EscapedText.h"
#include "foundation/MainQueue.h"
#include "foundation/NSBundle.h"
#include "foundation/ThreadCheck.h"
#include "js/HostFunction.h"
#include "js/JSStringHandle.h"
#include "js/ValueDescription.h"
#include "js/Values.h"
#include "runtime/AppRegistry.h"
#include "runtime/DictionaryConversion.h"
#include "runtime/LinkingListeners.h"
#include "runtime/RuntimeLinkingManager.h"
#include "ui/UIApplication.h"
#include "ui/UIWindowScene.h"

namespace runtime {

namespace {

constexpr int kLaunchFailure = 1;

void installExit(JSContextRef ctx, JSObjectRef host) {
  auto exit = [](JSContextRef c, JSObjectRef, std::span<const JSValueRef> arguments) -> JSValueRef {
    double code = 0;
    if (!arguments.empty() && !JSValueIsUndefined(c, arguments[0])) {
      code = JSValueIsNumber(c, arguments[0]) ? JSValueToNumber(c, arguments[0], nullptr) : -1;
      if (!(code >= 0 && code <= 255) || code != static_cast<int>(code)) {
        throw js::Exception(
            "host.exit(code) needs an integer from 0 to 255, got " + js::describeValue(c, arguments[0]),
            js::ErrorKind::TypeError);
      }
    }
    std::cout.flush();
    if (auto application = ui::UIApplication::sharedApplication()) application->terminate(static_cast<int>(code));
    return JSValueMakeUndefined(c);
  };
  js::setProperty(ctx, host, "exit", js::makeFunction(ctx, "exit", exit));
}

// As a real launch does, the window joins the application's scene (the
// foreground-active one, else the first) and becomes its key window.
void showInLaunchScene(const std::shared_ptr<ui::UIWindow>& window) {
  auto application = ui::UIApplication::sharedApplication();
  if (application && !window->windowScene()) {
    std::shared_ptr<ui::UIWindowScene> chosen;
    for (const auto& scene : application->connectedScenes()) {
      auto windowScene = std::dynamic_pointer_cast<ui::UIWindowScene>(scene);
      if (!windowScene) continue;
      if (!chosen) chosen = windowScene;
      if (windowScene->activationState() == ui::UISceneActivationState::foregroundActive) {
        chosen = windowScene;
        break;
      }
    }
    window->setWindowScene(chosen);
  }
  window->makeKeyAndVisible();
}

// No real bundle comes near this. A larger one would take minutes and
// gigabytes before failing, and the engine holds no text of 2^31
// characters or more.
constexpr std::size_t kLargestBundle = 512u * 1024 * 1024;

// The bundle's text; a failure says why it cannot be used. A regular file
// over the bound is refused before a byte is read; any other file is read
// only up to the bound.
std::string readBundle(const std::string& path) {
  auto read = foundation::readBounded(path, kLargestBundle);
  if (const auto* failure = std::get_if<foundation::BoundedReadFailure>(&read)) {
    const auto shown = foundation::echoedText(path);
    throw std::runtime_error(*failure == foundation::BoundedReadFailure::tooLarge
                                 ? "the JavaScript bundle " + shown + " is larger than 512 MiB"
                                 : "cannot read the JavaScript bundle " + shown);
  }
  return std::move(std::get<std::string>(read));
}

// Whether the application's end has begun (a termination signal,
// `host.exit`, a failed start).
bool endHasBegun() {
  auto application = ui::UIApplication::sharedApplication();
  return application && application->exitCode().has_value();
}

}  // namespace

RuntimeFactory::RuntimeFactory(std::shared_ptr<RuntimeFactoryDelegate> delegate)
    : delegate_(std::move(delegate)), launchedPromise_(std::make_shared<std::promise<bool>>()) {
  launchedFuture_ = launchedPromise_->get_future().share();
}

RuntimeFactory::~RuntimeFactory() {
  if (!runtime_) return;
  auto released = runtime_->shutdown();
  auto& mainQueue = foundation::MainQueue::shared();
  if (mainQueue.isMainThread()) {
    mainQueue.waitPumping(released);
  } else {
    released.wait();
  }
  runtime_.reset();
}

void RuntimeFactory::fail(const std::string& message) {
  std::cout.flush();
  std::cerr << "quorin-host: " << message << std::endl;
  if (auto application = ui::UIApplication::sharedApplication()) application->terminate(kLaunchFailure);
  launchedPromise_->set_value(false);
}

void RuntimeFactory::startRuntime(const std::string& moduleName, const std::shared_ptr<ui::UIWindow>& window,
                                  const std::optional<foundation::Dictionary>& initialProperties) {
  foundation::assertOnMainThread();
  if (started_) return;
  started_ = true;
  auto provider = delegate_->dependencyProvider();
  if (!provider) {
    fail("the runtime was started without a dependency provider");
    return;
  }
  const auto bundleURL = delegate_->sourceURLForBridge(bridge_);
  const auto bundlePath = bundleURL ? bundleURL->path() : std::nullopt;

  auto rootViewController = std::make_shared<ui::UIViewController>();
  window->setRootViewController(rootViewController);
  showInLaunchScene(window);

  try {
    runtime_ = std::make_unique<js::Runtime>();
  } catch (const std::system_error& failure) {
    fail(std::string("cannot start the JavaScript thread: ") + failure.code().message());
    return;
  }
  auto apps = std::make_shared<AppRegistry>();
  auto linking = std::make_shared<LinkingListeners>();
  RuntimeLinkingManager::attach(runtime_->jobQueue(), linking);

  js::Runtime& runtime = *runtime_;
  runtime.post([this, &runtime, provider, apps, linking, bundlePath, moduleName, initialProperties](JSContextRef ctx) {
    runtime.addTeardownHook([apps, linking](JSContextRef) {
      apps->clear();
      linking->clear();
    });
    JSObjectRef host = runtime.hostObject();
    apps->install(ctx, host);
    linking->install(ctx, host);
    installExit(ctx, host);
    for (const auto& binding : provider->hostBindings()) binding(runtime, ctx, host);

    if (!bundlePath) {
      fail("no JavaScript bundle found: the application package " +
           foundation::echoedText(foundation::NSBundle::mainBundle()->bundlePath().string()) + " has no main.jsbundle");
      return;
    }
    if (endHasBegun()) {
      launchedPromise_->set_value(false);
      return;
    }
    std::string source;
    try {
      source = readBundle(*bundlePath);
    } catch (const std::runtime_error& failure) {
      fail(failure.what());
      return;
    }
    js::JSStringHandle script(source);
    // The engine writes the source URL into every report of an error and
    // every stack: the package path came from outside, so it goes in escaped.
    js::JSStringHandle sourceURL(foundation::escapeControlCharacters(*bundlePath));
    JSValueRef exception = nullptr;
    JSEvaluateScript(ctx, script.get(), nullptr, sourceURL.get(), 1, &exception);
    // Asked after each step of the bundle too: a script that the end
    // stopped reads as a thrown exception, but nothing threw.
    if (exception && !endHasBegun()) {
      fail("the JavaScript bundle failed to load: " + js::describeException(ctx, exception));
      return;
    }
    if (endHasBegun()) {
      launchedPromise_->set_value(false);
      return;
    }
    JSValueRef properties =
        initialProperties ? static_cast<JSValueRef>(makeObject(ctx, *initialProperties)) : JSValueMakeUndefined(ctx);
    if (auto failure = apps->runApp(ctx, moduleName, properties)) {
      if (endHasBegun()) {
        launchedPromise_->set_value(false);
      } else {
        fail(*failure);
      }
      return;
    }
    launchedPromise_->set_value(true);
  });
}

}  // namespace runtime
