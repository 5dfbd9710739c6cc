#pragma once

// Reading UTF-8 that came from outside, one sequence at a time.
//
// Contract: `wellFormedUTF8Length` answers the length (1 to 4) of the
// well-formed UTF-8 sequence at the start of `text`, or 0 when its first
// byte begins none: a stray continuation byte, a sequence cut short, an
// overlong form, a surrogate, anything past U+10FFFF, or an empty text.
// Threads: any; a pure function.

#include <cstddef>
#include <string_view>

namespace foundation {

std::size_t wellFormedUTF8Length(std::string_view text);

}  // namespace foundation
