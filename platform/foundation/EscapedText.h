#pragma once

// Text from outside (a command-line argument, a key of a data file, a name a
// server chose) made safe to write into one line of standard error.
//
// Contract:
// - `escapeControlCharacters` writes control characters as escapes ("\n",
//   "\t", "\x1b"), and so C1 controls and the bidirectional embeddings,
//   overrides and isolates ("\u009b", "\u202e"): the text cannot forge
//   further lines or make a line read otherwise than it is written. So is
//   each byte that is not part of well-formed UTF-8 ("\x9b", "\xff"): a
//   terminal reading eight-bit controls takes a raw 0x9B for CSI. All other
//   text stays as it is.
// - `echoedText` does the same to at most the first `kEchoedTextLimit` bytes
//   of the text, cut before a UTF-8 sequence that would not fit, and marks a
//   cut with "…": a message that echoes what it refuses stays short whatever
//   it was given.
// Threads: any; pure functions.

#include <cstddef>
#include <string>
#include <string_view>

namespace foundation {

inline constexpr std::size_t kEchoedTextLimit = 200;

std::string escapeControlCharacters(std::string_view text);
std::string echoedText(std::string_view text);

}  // namespace foundation
