#pragma once

// Real movie files for tests: made with the ffmpeg tool at test time, and
// patched where the tool cannot write what a case needs (a rotation, a data
// reference to another file, a wrong header duration).

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// Runs `ffmpeg -y` with `arguments` and then `output`; throws with the tool's
// message when it fails.
void runFFmpeg(const std::vector<std::string>& arguments, const std::filesystem::path& output);

// A video of `seconds` at `fps` frames a second, `width` x `height`, H.264
// (moving test pattern), with a 440 Hz AAC stereo track over the same span
// when `withAudio`.
void makeVideo(const std::filesystem::path& output, double seconds, int fps = 10, int width = 160,
               int height = 120, bool withAudio = true);

// Sets the display matrix of the first track's header (a, b, c, d, tx, ty as
// 16.16 fixed point, the rest as the identity has them).
void setTrackMatrix(const std::filesystem::path& file, double a, double b, double c, double d, double tx,
                    double ty);

// Clears the "media in this file" flag of every data reference, so the
// tracks claim to keep their media in another file.
void markDataReferencesExternal(const std::filesystem::path& file);

// Overwrites the duration that the movie header states (not the samples').
void setMovieHeaderDuration(const std::filesystem::path& file, uint32_t duration);

// What ffprobe reports about one stream, by key ("codec_name", "width",
// "sample_rate", "channels", "bit_rate", ...); empty when the stream is missing.
std::string probeStream(const std::filesystem::path& file, const std::string& selector, const std::string& key);

}  // namespace testsupport
