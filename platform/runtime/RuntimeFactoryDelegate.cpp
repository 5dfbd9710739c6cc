/*
 * Supplies the default answer to the bridge's source question: the delegate's bundleURL.
 */
#include "runtime/RuntimeFactoryDelegate.h"

namespace runtime {

std::optional<foundation::URL> RuntimeFactoryDelegate::sourceURLForBridge(const RuntimeBridge&) const {
  return bundleURL();
}

}  // namespace runtime
