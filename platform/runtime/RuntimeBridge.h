#pragma once

// The runtime's bridge object: what the runtime knows about the bundle it
// runs. A bridge made for a known bundle carries that bundle's URL; the
// default bridge has none and asks its delegate.
// Threads: immutable; any thread.

#include <optional>

#include "foundation/URL.h"

namespace runtime {

class RuntimeBridge {
 public:
  RuntimeBridge() = default;
  explicit RuntimeBridge(foundation::URL bundleURL) : bundleURL_(std::move(bundleURL)) {}

  const std::optional<foundation::URL>& bundleURL() const { return bundleURL_; }

 private:
  std::optional<foundation::URL> bundleURL_;
};

}  // namespace runtime
