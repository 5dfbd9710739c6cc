#pragma once

// Text made from bytes, as the platform's NSString initWithData:encoding:.
//
// Contract: `stringWithUTF8Data` answers the bytes as text when they are
// well-formed UTF-8, and empty when they are not (no replacement characters).
// Threads: any; no state.

#include <optional>
#include <string>

#include "foundation/NSData.h"

namespace foundation {

std::optional<std::string> stringWithUTF8Data(const NSData& data);

}  // namespace foundation
