#pragma once

// Whether the process can still open the descriptors its start needs. Some
// libraries end the process when they cannot make a descriptor (the
// engine's event loop aborts when it gets no pipe), so the host asks once,
// before it makes any, rather than failing halfway through its start.
//
// Contract: `requireFreeDescriptors(count)` opens and closes again `count`
// descriptors, and throws std::runtime_error, saying how many it could open
// and that the limit is `ulimit -n`, when the process or the system has fewer
// left. Descriptor 0 must be open (foundation/StandardStreams.h).
// Threads: call at start, before other threads make descriptors.

namespace foundation {

void requireFreeDescriptors(int count);

}  // namespace foundation
