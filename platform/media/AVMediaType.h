#pragma once

// Media types of tracks, by AVFoundation's four-character names.

#include <cstdint>
#include <string>

namespace media {

using AVMediaType = std::string;
inline const AVMediaType AVMediaTypeVideo = "vide";
inline const AVMediaType AVMediaTypeAudio = "soun";

// The track id that asks a composition to choose one.
inline constexpr int32_t kCMPersistentTrackID_Invalid = 0;

}  // namespace media
