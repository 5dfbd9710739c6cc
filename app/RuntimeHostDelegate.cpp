#include "app/RuntimeHostDelegate.h"

#include "foundation/NSBundle.h"

namespace quorin {

std::optional<foundation::URL> RuntimeHostDelegate::sourceURLForBridge(const runtime::RuntimeBridge& bridge) const {
  if (bridge.bundleURL()) return bridge.bundleURL();
  // Asked as a virtual message, so that an override of bundleURL is honoured.
  return bundleURL();
}

std::optional<foundation::URL> RuntimeHostDelegate::bundleURL() const {
  return foundation::NSBundle::mainBundle()->URLForResource("main", "jsbundle");
}

}  // namespace quorin
