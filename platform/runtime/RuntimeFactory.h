#pragma once

// Makes and starts the JavaScript runtime for an application window.
//
// Contract:
// - `startRuntime` (once) asks the delegate for its dependency provider and,
//   on behalf of the factory's bridge, for the bundle location; starts the
//   JavaScript runtime with the core `host` members (`registerApp`, `linking`,
//   `exit`) and the provider's bindings; evaluates the bundle; runs the app
//   registered under `moduleName` with the initial properties as a plain
//   object (undefined when there are none); and installs its root view
//   controller in the window, which it makes key and visible in the
//   application's scene (the foreground-active window scene, else the first).
// - A start that cannot go on (no dependency provider, no bundle, a bundle
//   larger than 512 MiB, refused before it is read, a bundle
//   that fails to evaluate, no app under the key, an app that throws while
//   starting, a JavaScript thread that cannot be made) is reported on stderr
//   and ends the application with exit code 1. `launched()` then answers
//   false; after a good start, true.
// - Once the application's end has begun (a termination signal,
//   `host.exit`), the start runs no more of the bundle: neither its top
//   level nor the app's start function is called after that, and a script
//   that the end stopped while it loaded or started is no failure: nothing
//   is reported, the application ends with the end's exit code, and
//   `launched()` answers false.
// - Destroying the factory shuts the runtime down (js/Runtime.h): running
//   script is stopped, the modules are destroyed and their calls in flight
//   waited for, and the JavaScript thread ends. On the main thread it keeps
//   serving the main queue meanwhile.
// Threads: main thread.

#include <future>
#include <memory>
#include <optional>
#include <string>

#include "foundation/Dictionary.h"
#include "js/Runtime.h"
#include "runtime/RuntimeBridge.h"
#include "runtime/RuntimeFactoryDelegate.h"
#include "ui/UIWindow.h"

namespace runtime {

class RuntimeFactory {
 public:
  // initWithDelegate:
  explicit RuntimeFactory(std::shared_ptr<RuntimeFactoryDelegate> delegate);
  ~RuntimeFactory();

  RuntimeFactory(const RuntimeFactory&) = delete;
  RuntimeFactory& operator=(const RuntimeFactory&) = delete;

  void startRuntime(const std::string& moduleName, const std::shared_ptr<ui::UIWindow>& window,
                    const std::optional<foundation::Dictionary>& initialProperties);

  const std::shared_ptr<RuntimeFactoryDelegate>& delegate() const { return delegate_; }
  const RuntimeBridge& bridge() const { return bridge_; }
  bool isStarted() const { return started_; }
  std::shared_future<bool> launched() const { return launchedFuture_; }
  // The running runtime, or null before the start.
  js::Runtime* runtime() const { return runtime_.get(); }

 private:
  void fail(const std::string& message);

  std::shared_ptr<RuntimeFactoryDelegate> delegate_;
  RuntimeBridge bridge_;
  bool started_ = false;
  std::shared_ptr<std::promise<bool>> launchedPromise_;
  std::shared_future<bool> launchedFuture_;
  std::unique_ptr<js::Runtime> runtime_;
};

}  // namespace runtime
