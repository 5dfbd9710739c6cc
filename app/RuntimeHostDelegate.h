#pragma once

// Tells the runtime where the JavaScript bundle lies: the bridge's own
// bundle URL when it has one, else the resource "main" of type "jsbundle" in
// the application package. There is no other source.
// Threads: asked by the runtime factory; keeps no state.

#include "runtime/RuntimeFactoryDelegate.h"

namespace quorin {

class RuntimeHostDelegate : public runtime::RuntimeFactoryDelegate {
 public:
  std::optional<foundation::URL> bundleURL() const override;
  std::optional<foundation::URL> sourceURLForBridge(const runtime::RuntimeBridge& bridge) const override;
};

}  // namespace quorin
