#pragma once

// The media framework's error domain and codes, and the one way its parts
// make a platform error from them.
//
// Contract: every failure of loading, composing or exporting is a
// `foundation::NSError` in `AVFoundationErrorDomain` with one of these codes
// (AVFoundation's own numbers), except a cancelled export, which reports the
// user-cancelled code of `NSCocoaErrorDomain`, and a URL that is not a local
// file, which reports `NSURLErrorDomain`'s unsupported-URL code.

#include <string>

#include "foundation/NSError.h"

namespace media {

inline constexpr const char* AVFoundationErrorDomain = "AVFoundationErrorDomain";
inline constexpr const char* NSCocoaErrorDomain = "NSCocoaErrorDomain";
inline constexpr const char* NSURLErrorDomain = "NSURLErrorDomain";

enum AVError : long {
  AVErrorUnknown = -11800,
  AVErrorMaximumFileSizeReached = -11811,
  AVErrorExportFailed = -11820,
  AVErrorDecodeFailed = -11821,
  AVErrorInvalidSourceMedia = -11822,
  AVErrorFileAlreadyExists = -11823,
  AVErrorFileFormatNotRecognized = -11828,
  AVErrorFileFailedToParse = -11829,
  AVErrorDecoderNotFound = -11833,
  AVErrorEncoderNotFound = -11834,
  AVErrorOperationNotSupportedForAsset = -11838,
  AVErrorReferenceForbiddenByReferencePolicy = -11842,
};

inline constexpr long NSUserCancelledError = 3072;
inline constexpr long NSURLErrorUnsupportedURL = -1002;

inline foundation::NSError makeAVError(AVError code, const std::string& description) {
  return foundation::NSError(AVFoundationErrorDomain, code, description);
}

}  // namespace media
