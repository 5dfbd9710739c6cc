#pragma once

// Media inspection: opening a video file and describing it for the bundle
// while enforcing the editor's media limits.
//
// Contract:
// - `openAsset` is the one way the editor opens a media file: an asset that
//   follows no reference out of the file (every reference restriction set)
//   and takes exact timing from the sample tables.
// - `displaySize` is a video track's natural size through its preferred
//   transform, each side rounded half away from zero; `withinPictureLimits`
//   tells whether a picture of that size is one the editor takes (each side
//   1 to 8,192, at most 2^25 pixels).
// - `inspectVideo` answers "duration" (seconds), "width" and "height" (the
//   natural size through the preferred transform, rounded half away from
//   zero), "size" (bytes), "hasAudio" and the given "fingerprint". It fails
//   with EditError unsupportedVideo for a file without video, of a size
//   outside 1 to 200 MiB, or whose duration (0.2 s to 6 h), width or height
//   (1 to 8,192) or area (at most 2^25) is out of bounds, as shown or at the
//   natural size, where it is decoded and encoded; the media
//   framework's and the file system's errors pass unchanged. Steps run in a
//   fixed order and the first failure ends it. It writes nothing, takes no
//   lock and makes no stop test.
// Threads: a task on the shared executor; it suspends at every load.

#include <memory>
#include <string>

#include "appframework/ResultDictionary.h"
#include "appframework/Task.h"
#include "foundation/Geometry.h"
#include "foundation/URL.h"
#include "media/AVURLAsset.h"
#include "media/CGAffineTransform.h"

namespace quorin::videoeditor {

std::shared_ptr<media::AVURLAsset> openAsset(const foundation::URL& file);

foundation::CGSize displaySize(foundation::CGSize naturalSize, const media::CGAffineTransform& transform);
bool withinPictureLimits(foundation::CGSize displaySize);

appframework::Task<appframework::ResultDictionary> inspectVideo(foundation::URL file, std::string fingerprint);

}  // namespace quorin::videoeditor
