#pragma once

// The trimming export: a composition of the span of the source's first video
// track (with its orientation) and, unless muted, of the part of its first
// audio track that overlaps the span, written as an MPEG-4 file with the
// highest-quality preset under the editor's size limit.
//
// Contract of `renderEdit`:
// - The source's duration must be finite and within 0.2 s to 6 h; `startUs`
//   and `endUs` finite and whole, `startUs` at least 0, `endUs` at most 1 us
//   past the duration, and the span at least 200,000 us; otherwise EditError
//   invalidRange. An `endUs` past the duration is clipped to it. A span
//   that holds none of the first video track (which may end before the
//   duration) is invalidRange too; one that outlasts it holds its last
//   picture to the span's end, so the output lasts the whole span.
// - The video lands at time zero; the audio at its overlap's start minus the
//   span's start. No overlap means no audio track, and no failure.
// - EditError unsupportedVideo when there is no video track, its picture
//   (as shown after its orientation, or at its natural size, where it is
//   decoded and encoded) is outside the limits `probe` applies,
//   which is tested before anything is decoded, a composition track cannot
//   be added, no export session offers MPEG-4, or the export ends
//   unfinished without an error of its own; the media framework's
//   errors (loads, insertions, the session's error) pass unchanged.
// - The exporter is registered with the job registry before it starts, so a
//   cancel, release or destroy reaches it; a stop before registration or
//   during the export fails with the cancellation failure.
// Threads: a task on the shared executor; it suspends at every load and
// while the export runs, and holds no lock meanwhile.

#include <string>

#include "appframework/Task.h"
#include "foundation/URL.h"
#include "video-editor/JobRegistry.h"

namespace quorin::videoeditor {

appframework::Task<void> renderEdit(JobRegistry& registry, std::string jobId, foundation::URL sourceCopy,
                                    foundation::URL outputFile, double startUs, double endUs, bool muteAudio);

}  // namespace quorin::videoeditor
