#pragma once

// The system log, as the platform's NSLog: one line on standard error.
//
// Contract: each call writes exactly one whole line, never interleaved with
// another thread's line. Control characters inside the message (line breaks,
// tabs, escape sequences) are written as escapes ("\n", "\t", "\x1b"), and
// so are C1 controls and the bidirectional embeddings, overrides and isolates
// ("\u009b", "\u202e"), and each byte that is not well-formed UTF-8
// ("\x9b"), so a text that came from outside cannot forge
// further log lines or make a line read otherwise than it is written.
// Threads: any.

#include <string_view>

namespace foundation {

void NSLog(std::string_view message);

}  // namespace foundation
