#pragma once

// Equality of texts as a person reads them: exact and case-sensitive, but
// canonically equivalent Unicode texts (a precomposed "é" and "e" followed by
// a combining acute accent) are equal. Both sides are compared in
// Normalization Form C (ICU).
// Threads: any.

#include <string_view>

namespace quorin::googlesignin {

bool canonicallyEqual(std::string_view a, std::string_view b);

}  // namespace quorin::googlesignin
