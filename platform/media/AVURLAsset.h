#pragma once

// An asset read from a local QuickTime/MPEG-4 file.
//
// Options (keys of the dictionary given at creation):
// - `AVURLAssetReferenceRestrictionsKey` (a number of
//   `AVAssetReferenceRestrictions` bits): which references from the file to
//   media elsewhere may be followed. This asset never follows one: a file
//   whose tracks keep their media in another file or at a URL fails to load,
//   with `AVErrorReferenceForbiddenByReferencePolicy` when the restrictions
//   forbid it, else `AVErrorOperationNotSupportedForAsset`.
// - `AVURLAssetPreferPreciseDurationAndTimingKey` (Boolean): true takes every
//   duration from the sample tables (the sum of the sample durations, through
//   the edit list; without an edit list, until the last displayed sample
//   ends); false takes what the movie and media headers state. A fragmented
//   movie's tracks always take theirs from the samples.
//
// Contract: the file is read once, on the first load, on the loading queue;
// later loads answer the same tracks and duration, or the same error. Only a
// file URL loads: any other scheme fails with `NSURLErrorUnsupportedURL`.
// A file that is truncated (a sample lies past its end), is not a
// QuickTime/MPEG-4 movie, or whose edits add up past any time value fails
// with `AVErrorFileFailedToParse`. A video track's natural size is the one
// its sample entry states; the coded pictures may differ from it.
// Threads: any.

#include <memory>
#include <mutex>
#include <optional>

#include "foundation/Dictionary.h"
#include "foundation/URL.h"
#include "media/AVAsset.h"

namespace media {

inline constexpr const char* AVURLAssetReferenceRestrictionsKey = "AVURLAssetReferenceRestrictionsKey";
inline constexpr const char* AVURLAssetPreferPreciseDurationAndTimingKey =
    "AVURLAssetPreferPreciseDurationAndTimingKey";

enum AVAssetReferenceRestrictions : uint32_t {
  AVAssetReferenceRestrictionForbidNone = 0,
  AVAssetReferenceRestrictionForbidRemoteReferenceToLocal = 1 << 0,
  AVAssetReferenceRestrictionForbidLocalReferenceToRemote = 1 << 1,
  AVAssetReferenceRestrictionForbidCrossSiteReference = 1 << 2,
  AVAssetReferenceRestrictionForbidLocalReferenceToLocal = 1 << 3,
  AVAssetReferenceRestrictionForbidAll = 0xFFFF,
};

class AVURLAsset : public AVAsset {
 public:
  static std::shared_ptr<AVURLAsset> URLAssetWithURL(const foundation::URL& url,
                                                     const foundation::Dictionary& options = {});

  const foundation::URL& URL() const { return url_; }

  AVAssetTrackList tracks() const override;
  CMTime duration() const override;

 private:
  struct Loaded {
    AVAssetTrackList tracks;
    CMTime duration;
  };

  AVURLAsset(foundation::URL url, uint32_t referenceRestrictions, bool preciseTiming);
  // Reads the file on the first call; rethrows its error on every call.
  const Loaded& load() const;
  Loaded readFile() const;

  foundation::URL url_;
  uint32_t referenceRestrictions_;
  bool preciseTiming_;
  mutable std::mutex mutex_;
  mutable std::optional<Loaded> loaded_;
  mutable std::optional<foundation::NSError> error_;
};

}  // namespace media
