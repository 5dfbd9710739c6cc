#pragma once

// The span an export writes, from the source's duration and the bundle's
// start and end in microseconds.
//
// Contract: `editSpan` answers the range from `startUs` to the earlier of
// `endUs` and `duration`. It fails with EditError invalidRange unless the
// duration is finite and within 0.2 s to 6 h, `startUs` and `endUs` are
// finite and whole, `startUs` is at least 0, the span is at least
// 200,000 us, and `endUs` is at most 1 us past the duration, compared as
// exact numbers of microseconds: an end 1 us past any duration is clipped,
// one 2 us past is refused. Pure; safe on any thread.

#include "media/CMTimeRange.h"

namespace quorin::videoeditor {

media::CMTimeRange editSpan(media::CMTime duration, double startUs, double endUs);

}  // namespace quorin::videoeditor
