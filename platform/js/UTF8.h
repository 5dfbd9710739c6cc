#pragma once

// Conversions between UTF-8 bytes and UTF-16 code units that never fail.
//
// Contract: ill-formed input is repaired, never rejected: each maximal
// ill-formed subsequence of UTF-8 (and each unpaired surrogate of UTF-16)
// becomes one U+FFFD, the Unicode standard's substitution practice, which ICU
// follows. Byte counts are exact: embedded zero bytes are text like any other,
// and a text of any length converts whole (ICU counts in 32 bits, so a long
// one is converted in pieces cut where `utf8CutAtOrBefore` allows).
// Threads: any.

#include <cstddef>
#include <string>
#include <string_view>

namespace js {

std::u16string utf16FromUTF8(std::string_view utf8);
std::string utf8FromUTF16(std::u16string_view utf16);
// The same text with every ill-formed sequence replaced by U+FFFD.
std::string wellFormedUTF8(std::string_view utf8);

// A place at most three bytes before `position` (at most `position` itself)
// where UTF-8 text may be cut so that its two parts convert apart exactly as
// the whole text would: the cut splits no character and no ill-formed
// sequence, whatever bytes follow `position`. At the end of text that is
// still arriving, it is where the complete characters end.
std::size_t utf8CutAtOrBefore(std::string_view utf8, std::size_t position);

// True when every byte is below 0x80.
bool isASCII(std::string_view text);

}  // namespace js
