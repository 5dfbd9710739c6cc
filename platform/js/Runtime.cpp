/*
 * Runs one engine context on its own thread. The constructor starts that thread, which creates the
 * context, arms the script time limit, captures the intrinsics and installs console, the rejection
 * reporter and `host`, then serves the ThreadQueue until it is closed. Other threads reach the
 * context only through posted jobs. Shutdown runs the stop hooks on the caller, then posts
 * teardown, which runs the teardown hooks, closes the queue, and releases the intrinsics and then
 * the context; the shared future reports that release.
 */
#include "js/Runtime.h"

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include <atomic>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "foundation/HostThreads.h"
#include "js/EngineSignal.h"
#include "js/HostFunction.h"
#include "js/JSStringHandle.h"
#include "js/ThreadCheck.h"
#include "js/Values.h"

// Exported by the engine's library without a public declaration: the
// function it calls with (promise, reason) for a rejection nobody handled.
extern "C" JS_EXPORT void JSGlobalContextSetUnhandledRejectionCallback(JSGlobalContextRef ctx, JSObjectRef function,
                                                                       JSValueRef* exception);

// Exported the same way: once script has run for `limit` seconds without
// returning to its caller, the engine asks `callback` whether to end it. It
// asks only once per limit it was given, so the callback gives it again.
extern "C" {
typedef bool (*JSShouldTerminateCallback)(JSContextRef ctx, void* context);
JS_EXPORT void JSContextGroupSetExecutionTimeLimit(JSContextGroupRef group, double limit,
                                                   JSShouldTerminateCallback callback, void* context);
}

namespace js {

// An asio io_context that the JavaScript thread drains; the work guard keeps run() waiting while
// no job is queued, until close drops it.
class Runtime::ThreadQueue final : public JobQueue {
 public:
  // The lock orders posting against close, so nothing is queued once closed_ is set. A job already
  // queued checks closed_ again when it runs, because by then teardown may have released the
  // context.
  bool post(Job job) override {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    asio::post(context_, [this, job = std::move(job)] {
      if (closed_) return;
      try {
        job(runtimeContext_);
      } catch (const ThrownValue& thrown) {
        // A JavaScript value the job threw is described through the engine, any other
        // std::exception only by its message; either way the thread goes on to the next job.
        reportException(runtimeContext_, "a job on the JavaScript thread", thrown.value());
      } catch (const std::exception& failure) {
        std::cerr << "quorin-host: error on the JavaScript thread: " << failure.what() << std::endl;
      }
    });
    return true;
  }

  // thread_ holds the default id until run starts, and that id matches no running thread, so this
  // answers false before then.
  bool isCurrentThread() const override { return std::this_thread::get_id() == thread_.load(); }

  void run(JSGlobalContextRef runtimeContext) {
    thread_ = std::this_thread::get_id();
    runtimeContext_ = runtimeContext;
    context_.run();
  }

  // Dropping the work guard lets run() return once the jobs already in the io_context have been
  // taken, each of them doing nothing because closed_ is set.
  void close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    keepAlive_.reset();
  }

 private:
  asio::io_context context_;
  asio::executor_work_guard<asio::io_context::executor_type> keepAlive_{context_.get_executor()};
  std::mutex mutex_;
  std::atomic<bool> closed_{false};
  std::atomic<std::thread::id> thread_;
  JSGlobalContextRef runtimeContext_ = nullptr;
};

namespace {

// Per thread: each runtime's JavaScript thread points it at its runtime, and every other thread
// keeps it null.
thread_local Runtime* currentRuntime = nullptr;

// Joins the arguments with single spaces. A non-function object that is not an Error prints as
// JSON when toJSON answers text; everything else, errors included, prints through toString.
void printArguments(std::ostream& out, JSContextRef ctx, std::span<const JSValueRef> arguments) {
  std::string line;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) line += ' ';
    JSValueRef value = arguments[i];
    const bool structured = JSValueIsObject(ctx, value) && !JSObjectIsFunction(ctx, JSValueToObject(ctx, value, nullptr));
    std::optional<std::string> json;
    if (structured && !Runtime::current().intrinsics().isError(ctx, value)) json = toJSON(ctx, value);
    line += json ? *json : toString(ctx, value);
  }
  out << line << std::endl;
}

void installConsole(JSContextRef ctx) {
  JSObjectRef console = JSObjectMake(ctx, nullptr, nullptr);
  // Makes a console function bound to one of the process's standard streams: log and info write to
  // stdout, warn and error to stderr.
  auto printer = [](std::ostream& out) {
    return [&out](JSContextRef c, JSObjectRef, std::span<const JSValueRef> arguments) -> JSValueRef {
      printArguments(out, c, arguments);
      return JSValueMakeUndefined(c);
    };
  };
  setProperty(ctx, console, "log", makeFunction(ctx, "log", printer(std::cout)));
  setProperty(ctx, console, "info", makeFunction(ctx, "info", printer(std::cout)));
  setProperty(ctx, console, "warn", makeFunction(ctx, "warn", printer(std::cerr)));
  setProperty(ctx, console, "error", makeFunction(ctx, "error", printer(std::cerr)));
  setProperty(ctx, JSContextGetGlobalObject(ctx), "console", console);
}

bool scriptMustStop(JSContextRef ctx, void* stopping);

// Has the engine ask, every `kScriptStopInterval` that script keeps running,
// whether to end it: it does once `stopping` is set.
void checkScriptForStops(JSContextRef ctx, std::atomic<bool>* stopping) {
  const double seconds = std::chrono::duration<double>(kScriptStopInterval).count();
  // Set on the whole context group, with `stopping` passed through as the callback's context
  // pointer.
  JSContextGroupSetExecutionTimeLimit(JSContextGetGroup(ctx), seconds, &scriptMustStop, stopping);
}

bool scriptMustStop(JSContextRef ctx, void* stopping) {
  // Asked again also after an ending: a native function can hand the ending
  // on as an ordinary exception, which the script may catch.
  checkScriptForStops(ctx, static_cast<std::atomic<bool>*>(stopping));
  // Ends script only while the flag is set; before shutdown, each check just re-arms the limit.
  return static_cast<std::atomic<bool>*>(stopping)->load();
}

void installRejectionReporter(JSGlobalContextRef ctx) {
  JSObjectRef reporter = makeFunction(ctx, "reportUnhandledRejection",
                                      [](JSContextRef c, JSObjectRef, std::span<const JSValueRef> arguments) {
                                        // The engine passes (promise, reason); only the reason is
                                        // reported, and it is undefined when missing.
                                        JSValueRef reason = arguments.size() > 1 ? arguments[1] : JSValueMakeUndefined(c);
                                        reportException(c, "unhandled promise rejection", reason);
                                        return JSValueMakeUndefined(c);
                                      });
  JSGlobalContextSetUnhandledRejectionCallback(ctx, reporter, nullptr);
}

}  // namespace

bool onJavaScriptThread() {
  return currentRuntime != nullptr;
}

void reportException(JSContextRef ctx, const std::string& what, JSValueRef exception) {
  // Flushes stdout first, so console output written before the failure shows ahead of the report
  // when both streams share a terminal.
  std::cout.flush();
  std::cerr << "quorin-host: " << what << ": " << describeException(ctx, exception) << std::endl;
}

// The shared future exists before the thread starts, so shutdown can hand it out from any thread
// at any time.
Runtime::Runtime(const std::string& name) : queue_(std::make_shared<ThreadQueue>()) {
  releasedFuture_ = released_.get_future().share();
  std::promise<void> ready;
  auto started = ready.get_future();
  // `ready` is captured by reference; it stays valid because the constructor waits on its future
  // below.
  thread_ = std::make_unique<std::thread>([this, name, &ready] {
    foundation::beginHostThread("js");
    currentRuntime = this;
    context_ = JSGlobalContextCreate(nullptr);
    // The engine has installed its signal handler by now.
    guardEngineSignal();
    JSStringHandle contextName(name);
    JSGlobalContextSetName(context_, contextName.get());
    // Before any script runs, or compiled code may never check the limit.
    checkScriptForStops(context_, &stopping_);
    // Captured before console, the reporter or any bundle code is installed, so the intrinsics
    // hold the built-ins as the engine made them.
    intrinsics_.emplace(context_);
    installConsole(context_);
    installRejectionReporter(context_);
    setProperty(context_, JSContextGetGlobalObject(context_), "host", JSObjectMake(context_, nullptr, nullptr));
    threadMain(ready);
  });
  // Returns only once the thread has made the context and captured the intrinsics, so context()
  // and intrinsics() are set for the caller.
  started.wait();
}

void Runtime::threadMain(std::promise<void>& ready) {
  // Signalled before run(): jobs posted from then on wait in the io_context until run takes them.
  ready.set_value();
  queue_->run(context_);
}

Runtime::~Runtime() {
  shutdown();
  // On the JavaScript thread itself a thread cannot join itself, so it is detached instead.
  if (thread_->get_id() == std::this_thread::get_id()) {
    thread_->detach();
  } else {
    thread_->join();
  }
}

Runtime& Runtime::current() {
  // Throws std::logic_error on any thread that is not a runtime's JavaScript thread.
  if (!currentRuntime) throw std::logic_error("no JavaScript runtime runs on this thread");
  return *currentRuntime;
}

bool Runtime::post(Job job) {
  return queue_->post(std::move(job));
}

std::shared_ptr<JobQueue> Runtime::jobQueue() const {
  return queue_;
}

bool Runtime::isJSThread() const {
  return queue_->isCurrentThread();
}

JSObjectRef Runtime::hostObject() const {
  return JSValueToObject(context_, getProperty(context_, JSContextGetGlobalObject(context_), "host"), nullptr);
}

void Runtime::addTeardownHook(std::function<void(JSContextRef)> hook) {
  teardownHooks_.push_back(std::move(hook));
}

void Runtime::addStopHook(std::function<void()> hook) {
  {
    std::lock_guard lock(stopHooksMutex_);
    // Under the lock, stopping_ and the swap in shutdown are seen together: a hook lands either in
    // the list shutdown takes or runs here at once, never both and never neither.
    if (!stopping_) {
      stopHooks_.push_back(std::move(hook));
      return;
    }
  }
  hook();
}

std::shared_future<void> Runtime::shutdown() {
  // call_once makes concurrent and later calls wait for the first to finish, then only hand out
  // the same future.
  std::call_once(shutdownOnce_, [this] {
    std::vector<std::function<void()>> stopHooks;
    {
      std::lock_guard lock(stopHooksMutex_);
      // Setting stopping_ also makes scriptMustStop end script at the engine's next check, so the
      // JavaScript thread gets to the teardown job.
      stopping_ = true;
      stopHooks.swap(stopHooks_);
    }
    // Hooks run after the lock is released, so a hook may call addStopHook, which then runs its
    // argument at once.
    for (const auto& hook : stopHooks) {
      try {
        hook();
      } catch (const std::exception& failure) {
        std::cerr << "quorin-host: error while the runtime stopped: " << failure.what() << std::endl;
      }
    }
    // Teardown is queued behind the jobs already posted. If the queue refuses it, nothing else
    // would fulfil released_, so it is fulfilled here and the future still becomes ready.
    if (!queue_->post([this](JSContextRef) { teardown(); })) released_.set_value();
  });
  return releasedFuture_;
}

void Runtime::teardown() {
  // Hooks run in reverse order of addition; a hook that throws a std::exception is reported, and
  // the rest still run.
  for (auto hook = teardownHooks_.rbegin(); hook != teardownHooks_.rend(); ++hook) {
    try {
      (*hook)(context_);
    } catch (const std::exception& failure) {
      std::cerr << "quorin-host: error while the runtime shut down: " << failure.what() << std::endl;
    }
  }
  teardownHooks_.clear();
  // Closed before the context goes, so jobs still queued behind teardown find closed_ set and
  // leave the released context alone.
  queue_->close();
  // Its ProtectedValues unprotect against context_, so they must go before the context is
  // released.
  intrinsics_.reset();
  JSGlobalContextRelease(context_);
  context_ = nullptr;
  // Fulfilled last, so a waiter on the shared future sees the context fully gone.
  released_.set_value();
}

}  // namespace js
