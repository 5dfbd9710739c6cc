/*
 * Builds `host.linking.addListener` and hands opened URLs and continued user activities to the
 * listeners the bundle registered. Listeners live in a std::list, so each subscription can keep an
 * iterator to its own entry that stays valid while other entries are added or erased. Delivery
 * first copies the matching functions and then calls them, so a listener may add or remove
 * listeners without disturbing the delivery in progress.
 */
#include "runtime/LinkingListeners.h"

#include <vector>

#include "js/HostFunction.h"
#include "js/Runtime.h"
#include "js/ThreadCheck.h"
#include "js/Values.h"

namespace runtime {

void LinkingListeners::install(JSContextRef ctx, JSObjectRef host) {
  js::assertOnJavaScriptThread();
  auto addListener = [this](JSContextRef c, JSObjectRef, std::span<const JSValueRef> arguments) -> JSValueRef {
    // A missing or non-string first argument yields an empty kind, which then fails the check
    // below just as an unknown kind would.
    const bool named = !arguments.empty() && JSValueIsString(c, arguments[0]);
    const std::string kind = named ? js::toString(c, arguments[0]) : "";
    if (arguments.size() < 2 || (kind != "url" && kind != "userActivity") || !JSValueIsObject(c, arguments[1]) ||
        !JSObjectIsFunction(c, JSValueToObject(c, arguments[1], nullptr))) {
      throw js::Exception("host.linking.addListener(kind, fn) needs \"url\" or \"userActivity\" and a function",
                          js::ErrorKind::TypeError);
    }
    // The function is held through a shared_ptr so that a delivery's copy keeps it protected even
    // if `remove()` erases the entry while the delivery runs.
    listeners_.push_back(Listener{kind, std::make_shared<js::ProtectedValue>(c, arguments[1])});
    auto position = std::prev(listeners_.end());
    JSObjectRef subscription = JSObjectMake(c, nullptr, nullptr);
    // The flag makes a second `remove()` a no-op, so the same iterator is never erased twice.
    auto removed = std::make_shared<bool>(false);
    js::setProperty(c, subscription, "remove",
                    js::makeFunction(c, "remove", [this, position, removed](JSContextRef cc, JSObjectRef,
                                                                            std::span<const JSValueRef>) {
                      if (!*removed) {
                        *removed = true;
                        listeners_.erase(position);
                      }
                      return JSValueMakeUndefined(cc);
                    }));
    return subscription;
  };
  JSObjectRef linking = JSObjectMake(ctx, nullptr, nullptr);
  js::setProperty(ctx, linking, "addListener", js::makeFunction(ctx, "addListener", addListener));
  js::setProperty(ctx, host, "linking", linking);
}

void LinkingListeners::deliverURL(JSContextRef ctx, const foundation::URL& url) {
  js::assertOnJavaScriptThread();
  JSObjectRef event = JSObjectMake(ctx, nullptr, nullptr);
  js::setProperty(ctx, event, "url", js::makeString(ctx, url.absoluteString()));
  deliver(ctx, "url", event);
}

void LinkingListeners::deliverUserActivity(JSContextRef ctx, const foundation::NSUserActivity& activity) {
  js::assertOnJavaScriptThread();
  JSObjectRef event = JSObjectMake(ctx, nullptr, nullptr);
  js::setProperty(ctx, event, "activityType", js::makeString(ctx, activity.activityType));
  js::setProperty(ctx, event, "webpageURL",
                  activity.webpageURL ? js::makeString(ctx, activity.webpageURL->absoluteString())
                                      : JSValueMakeNull(ctx));
  deliver(ctx, "userActivity", event);
}

void LinkingListeners::deliver(JSContextRef ctx, const std::string& kind, JSValueRef event) {
  // A listener may add or remove listeners: call the ones present now.
  std::vector<std::shared_ptr<js::ProtectedValue>> targets;
  for (const auto& listener : listeners_) {
    if (listener.kind == kind) targets.push_back(listener.function);
  }
  for (const auto& target : targets) {
    JSValueRef exception = nullptr;
    // Every listener receives the same event object, so a change one listener makes to it is seen
    // by the ones after it.
    JSObjectCallAsFunction(ctx, target->object(), nullptr, 1, &event, &exception);
    // The exception is reported and the loop moves on, so the remaining listeners still run.
    if (exception) js::reportException(ctx, "uncaught exception in a \"" + kind + "\" listener", exception);
  }
}

}  // namespace runtime
