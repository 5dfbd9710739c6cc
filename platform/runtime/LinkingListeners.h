#pragma once

// `host.linking.addListener(kind, fn)`: the bundle's listeners for opened
// URLs ("url", called with `{url}`) and continued user activities
// ("userActivity", called with `{activityType, webpageURL}`).
//
// Contract: `addListener` answers a subscription object whose `remove()`
// takes the listener out. Delivery calls the listeners registered at that
// moment, in registration order; one that throws is reported and the others
// still run.
// Threads: JavaScript thread only; `clear` runs before the context is
// released.

#include <JavaScriptCore/JavaScript.h>

#include <list>
#include <memory>
#include <string>

#include "foundation/NSUserActivity.h"
#include "foundation/URL.h"
#include "js/ProtectedValue.h"

namespace runtime {

class LinkingListeners {
 public:
  void install(JSContextRef ctx, JSObjectRef host);
  void deliverURL(JSContextRef ctx, const foundation::URL& url);
  void deliverUserActivity(JSContextRef ctx, const foundation::NSUserActivity& activity);
  void clear() { listeners_.clear(); }

 private:
  struct Listener {
    std::string kind;
    std::shared_ptr<js::ProtectedValue> function;
  };
  void deliver(JSContextRef ctx, const std::string& kind, JSValueRef event);

  std::list<Listener> listeners_;
};

}  // namespace runtime
