#pragma once

// Callables crossing between JavaScript and native code.
//
// Contract:
// - `callableFromJS<Args...>` takes a JavaScript function (anything else
//   fails with the runtime's own conversion failure), keeps it in the bridge
//   runtime's value cache and holds the runtime's dispatcher weakly. Calling
//   the callable, from any thread, only queues a job and returns at once;
//   once the dispatcher is gone it does nothing. The job calls the function
//   on the JavaScript thread with `this` undefined and the converted
//   arguments, and drops its result (a thrown value is reported); when the
//   runtime has already released the function, the job fails with
//   "Cannot call <callback type>: the underlying function has already been
//   deleted!".
// - `Convert<std::function<void()>>` reads a function that way and writes a
//   callable as a new function named "hostFunction" of length 0, which owns a
//   copy of the callable, refuses arguments ("Function expected 0 arguments,
//   but received <n>!") and calls the callable synchronously.
// Threads: the conversions on the JavaScript thread; the callables anywhere.

#include <JavaScriptCore/JavaScript.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>

#include "bridge/Convert.h"
#include "bridge/Dispatcher.h"
#include "bridge/RuntimeState.h"
#include "bridge/TypeName.h"
#include "js/Access.h"
#include "js/CallWithUndefinedThis.h"
#include "js/Runtime.h"

namespace quorin::googlesignin {

template <class... Args>
std::function<void(Args...)> callableFromJS(JSContextRef ctx, JSValueRef value) {
  JSObjectRef function = js::asFunction(ctx, js::asObject(ctx, value));
  bridge::CachedFunction cached = bridge::RuntimeState::current().valueCache().add(ctx, function);
  std::weak_ptr<bridge::Dispatcher> dispatcher = bridge::currentDispatcher();
  return [cached, dispatcher](Args... arguments) {
    auto live = dispatcher.lock();
    if (!live) return;
    live->post([cached, arguments = std::make_tuple(std::move(arguments)...)](JSContextRef jobContext) {
      JSObjectRef target = cached.get();
      if (!target) {
        throw std::runtime_error("Cannot call " + bridge::readableTypeName<std::function<void(Args...)>>() +
                                 ": the underlying function has already been deleted!");
      }
      std::apply(
          [&](const auto&... native) {
            const JSValueRef converted[] = {bridge::Convert<std::decay_t<decltype(native)>>::toJS(jobContext, native)...,
                                            nullptr};
            JSValueRef exception = nullptr;
            js::callWithUndefinedThis(jobContext, target, std::span(converted, sizeof...(Args)), &exception);
            if (exception) js::reportException(jobContext, "a function the bundle gave", exception);
          },
          arguments);
    });
  };
}

}  // namespace quorin::googlesignin

template <>
struct bridge::Convert<std::function<void()>> {
  static std::function<void()> fromJS(JSContextRef ctx, JSValueRef value) {
    return quorin::googlesignin::callableFromJS<>(ctx, value);
  }
  static JSValueRef toJS(JSContextRef ctx, const std::function<void()>& callable);
  static bool canConvert(JSContextRef ctx, JSValueRef value) {
    return JSValueIsObject(ctx, value) && JSObjectIsFunction(ctx, JSValueToObject(ctx, value, nullptr));
  }
};
