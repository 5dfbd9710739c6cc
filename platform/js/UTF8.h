#pragma once

// Conversions between UTF-8 bytes and UTF-16 code units that never fail.
//
// Contract: ill-formed input is repaired, never rejected: each maximal
// ill-formed subsequence of UTF-8 (and each unpaired surrogate of UTF-16)
// becomes one U+FFFD, the Unicode standard's substitution practice, which ICU
// follows. Byte counts are exact: embedded zero bytes are text like any other.
// Threads: any.

#include <string>
#include <string_view>

namespace js {

std::u16string utf16FromUTF8(std::string_view utf8);
std::string utf8FromUTF16(std::u16string_view utf16);
// The same text with every ill-formed sequence replaced by U+FFFD.
std::string wellFormedUTF8(std::string_view utf8);

}  // namespace js
