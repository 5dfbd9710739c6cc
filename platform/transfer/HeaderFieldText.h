#pragma once

// The text of a response header value, which HTTP defines as bytes.
//
// Contract: `headerFieldText` answers the value as UTF-16: each well-formed
// UTF-8 sequence becomes its character, and every other byte becomes the
// character of the same number (U+0080 to U+00FF), so that no byte is lost
// and a Latin-1 value reads as Latin-1. Time and space in proportion to the
// value's length.
// Threads: any; a pure function.

#include <string>
#include <string_view>

namespace transfer {

std::u16string headerFieldText(std::string_view bytes);

}  // namespace transfer
