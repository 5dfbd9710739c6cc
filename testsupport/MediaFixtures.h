#pragma once

// Real movie files for tests: made with the ffmpeg tool at test time, and
// patched where the tool cannot write what a case needs (a rotation, a data
// reference to another file, a wrong header duration, a sample entry or
// edit list or time scale that lies).

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// Runs `ffmpeg -y` with `arguments` and then `output`; throws with the tool's
// message when it fails.
void runFFmpeg(const std::vector<std::string>& arguments, const std::filesystem::path& output);

// `runFFmpeg(arguments, ...)` made once per build tree and shared by every
// test process (see SharedFixture.h); `name` gives its stem and extension.
std::filesystem::path sharedMovie(const std::string& name, const std::vector<std::string>& arguments);

// A shared QuickTime movie of 4 s of 160x120 H.264 video at 10 fps, whose
// 2 s of PCM audio (44.1 kHz mono) start at 2 s through an edit list.
std::filesystem::path lateAudioMovie();

// A video of `seconds` at `fps` frames a second, `width` x `height`, H.264
// (moving test pattern), with a 440 Hz AAC stereo track over the same span
// when `withAudio`.
void makeVideo(const std::filesystem::path& output, double seconds, int fps = 10, int width = 160,
               int height = 120, bool withAudio = true);
// The ffmpeg arguments (less the output) that make such a video.
std::vector<std::string> videoArguments(double seconds, int fps = 10, int width = 160, int height = 120,
                                        bool withAudio = true);

// Sets the display matrix of the first track's header (a, b, c, d, tx, ty as
// 16.16 fixed point, the rest as the identity has them).
void setTrackMatrix(const std::filesystem::path& file, double a, double b, double c, double d, double tx,
                    double ty);

// Clears the "media in this file" flag of every data reference, so the
// tracks claim to keep their media in another file.
void markDataReferencesExternal(const std::filesystem::path& file);

// Overwrites the duration that the movie header states (not the samples').
void setMovieHeaderDuration(const std::filesystem::path& file, uint32_t duration);

// Overwrites the picture size that the first track's first sample entry
// states (the coded pictures keep theirs).
void setSampleEntrySize(const std::filesystem::path& file, uint16_t width, uint16_t height);

struct EditListEntry {
  uint64_t segmentDuration;  // in the movie's time scale
  int64_t mediaTime;         // in the track's media time scale; -1 for an empty edit
};
// Replaces the edit list of the `track`-th track (counted from 0) with a
// version 1 list of `edits`; the movie box must follow the media data.
void setEditList(const std::filesystem::path& file, int track, const std::vector<EditListEntry>& edits);

// Overwrites the media time scale of the `track`-th track (the sample tables
// keep their counts, so the track's times change).
void setMediaTimescale(const std::filesystem::path& file, int track, uint32_t timescale);

// Overwrites entry `entry` (counted from 0) of the `track`-th track's
// composition offsets: how many samples it covers and their offset from
// decoding to presentation time.
void setCompositionOffsetEntry(const std::filesystem::path& file, int track, size_t entry, uint32_t sampleCount,
                               uint32_t offset);

// The offset of every box header in a movie file's bytes: the top-level
// boxes and those inside the containers (movie, track, media, fragments...).
std::vector<size_t> boxOffsets(const std::string& data);

// What ffprobe reports about one stream, by key ("codec_name", "width",
// "sample_rate", "channels", "bit_rate", ...); empty when the stream is missing.
std::string probeStream(const std::filesystem::path& file, const std::string& selector, const std::string& key);

}  // namespace testsupport
