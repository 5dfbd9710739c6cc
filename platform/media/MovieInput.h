#pragma once

// Opens a local QuickTime/MPEG-4 file with FFmpeg under the media framework's
// reading rules: only the file protocol, only the QuickTime/MPEG-4 demuxer
// (no format guessing), and data references never followed, so the file can
// make FFmpeg open nothing but itself.
//
// Contract: answers an open demuxer, or throws an `AVErrorFileFailedToParse`
// error. `interrupt`, when given, is polled by FFmpeg during blocking reads;
// it must outlive the demuxer. Reentrant; each call opens its own demuxer.

#include <string>

#include "media/FFmpegPointers.h"

namespace media {

FormatInput openMovieInput(const std::string& path, const AVIOInterruptCB* interrupt = nullptr);

}  // namespace media
