/*
 * Keeps a promise's resolve and reject functions in the runtime's value cache and hands each
 * outcome to the dispatcher as a job, so those functions are called only on the JavaScript thread,
 * whatever thread settles.
 */
#include "bridge/JSPromiseSettler.h"

#include "bridge/RuntimeState.h"
#include "bridge/StandardFailure.h"

namespace bridge {

namespace {

// A cached function that answers null is skipped, and a null argument means a call with no
// arguments. An exception from the reaction is reported rather than thrown.
void call(JSContextRef ctx, const CachedFunction& function, JSValueRef argument) {
  JSObjectRef target = function.get();
  if (!target) return;
  JSValueRef exception = nullptr;
  const size_t count = argument ? 1 : 0;
  JSObjectCallAsFunction(ctx, target, nullptr, count, count ? &argument : nullptr, &exception);
  if (exception) js::reportException(ctx, "a promise reaction failed", exception);
}

}  // namespace

JSPromiseSettler::JSPromiseSettler(JSContextRef ctx, JSObjectRef resolve, JSObjectRef reject)
    : resolve_(RuntimeState::current().valueCache().add(ctx, resolve)),
      reject_(RuntimeState::current().valueCache().add(ctx, reject)),
      dispatcher_(currentDispatcher()) {}

void JSPromiseSettler::resolveWith(ValueMaker makeValue) const {
  // The job captures copies of the cached functions, so it does not depend on this settler still
  // being alive when it runs.
  post([resolve = resolve_, reject = reject_, makeValue = std::move(makeValue)](JSContextRef ctx) {
    JSValueRef value = nullptr;
    try {
      value = makeValue(ctx);
    } catch (...) {
      call(ctx, reject, makeJSError(ctx, std::current_exception()));
      return;
    }
    call(ctx, resolve, value);
  });
}

void JSPromiseSettler::rejectWith(std::exception_ptr failure) const {
  post([reject = reject_, failure = std::move(failure)](JSContextRef ctx) {
    call(ctx, reject, makeJSError(ctx, failure));
  });
}

void JSPromiseSettler::post(std::function<void(JSContextRef)> job) const {
  if (auto dispatcher = dispatcher_.lock()) dispatcher->post(std::move(job));
}

}  // namespace bridge
