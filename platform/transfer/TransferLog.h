#pragma once

// The transfer bridge's system-log lines: each begins with the bridge's own
// bracketed tag and a blank.
// Threads: any.

#include <string>
#include <string_view>

#include "foundation/NSLog.h"

namespace transfer {

inline constexpr std::string_view kTransferLogTag = "[TransferBridge]";

inline void TransferLog(std::string_view text) {
  foundation::NSLog(std::string(kTransferLogTag) + " " + std::string(text));
}

}  // namespace transfer
