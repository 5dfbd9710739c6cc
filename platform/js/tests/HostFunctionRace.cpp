// A data race on purpose, for ThreadSanitizerReportTests: a host function
// that script calls and a plain thread both write one global, with nothing
// ordering the two writes. Under ThreadSanitizer it must be reported, with
// the engine's library on the host function's stack.

#include <atomic>
#include <span>
#include <thread>

#include "js/HostFunction.h"
#include "js/Runtime.h"
#include "testsupport/JSEvaluation.h"

namespace {

int sharedCount = 0;  // written by both sides without a lock
std::atomic<bool> threadWrote{false};

void writeFromThread() {
  ++sharedCount;
  threadWrote.store(true, std::memory_order_relaxed);
}

JSValueRef bumpFromScript(JSContextRef ctx, JSObjectRef, std::span<const JSValueRef>) {
  // A relaxed load orders nothing: the thread's write stays unordered with
  // the one below.
  while (!threadWrote.load(std::memory_order_relaxed)) std::this_thread::yield();
  ++sharedCount;
  return JSValueMakeUndefined(ctx);
}

}  // namespace

int main() {
  js::Runtime runtime;
  testsupport::runOnJSThread(runtime, [](JSContextRef ctx) {
    js::setProperty(ctx, JSContextGetGlobalObject(ctx), "bump", js::makeFunction(ctx, "bump", &bumpFromScript));
  });
  std::thread writer(&writeFromThread);
  testsupport::evaluate(runtime, "bump()");
  writer.join();
  return 0;
}
