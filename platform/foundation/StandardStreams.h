#pragma once

// Standard input, output and error may be closed when the process starts
// (`quorin-host <&- >&-`). The next descriptor the process makes would then
// take their number, and whatever is printed would go into it: a console
// line written into the signal watcher's descriptor silenced every signal.
//
// Contract: `openStandardStreams` opens /dev/null on each of descriptors 0,
// 1 and 2 that is closed (read-write, so it serves either direction), and
// leaves open ones alone; it throws std::system_error when it cannot.
// Threads: call first in the process, before any descriptor or thread is
// made.

namespace foundation {

void openStandardStreams();

}  // namespace foundation
