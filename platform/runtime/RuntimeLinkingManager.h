#pragma once

// Delivers opened URLs and continued user activities to the bundle's
// `host.linking` listeners.
//
// Contract: both operations answer true when a runtime is running and the
// event was queued for its listeners (they run on the JavaScript thread after
// the work already queued there, so a bundle that adds its listeners while it
// starts sees events delivered right after launch); false when no runtime
// runs. The restoration handler is not called: the bundle restores nothing
// through it.
// Threads: main thread (the application delegate's messages).

#include <memory>

#include "foundation/Dictionary.h"
#include "foundation/NSUserActivity.h"
#include "foundation/URL.h"
#include "js/Runtime.h"
#include "runtime/LinkingListeners.h"
#include "ui/UIApplicationDelegate.h"

namespace runtime {

class RuntimeLinkingManager {
 public:
  static bool openURL(ui::UIApplication& application, const foundation::URL& url,
                      const foundation::Dictionary& options);
  static bool continueUserActivity(ui::UIApplication& application, const foundation::NSUserActivity& userActivity,
                                   const ui::RestorationHandler& restorationHandler);

  // The running runtime's listeners; the factory attaches them when it starts
  // the runtime. Both are held weakly.
  static void attach(std::weak_ptr<js::JobQueue> queue, std::weak_ptr<LinkingListeners> listeners);
};

}  // namespace runtime
