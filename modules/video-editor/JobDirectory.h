#pragma once

// Job ids and job folders.
//
// A job id is valid when it parses as a UUID whose canonical text, lower-cased,
// equals the id lower-cased: exactly 36 characters in five hyphen-separated
// groups of 8, 4, 4, 4 and 12 hexadecimal digits, in any letter case. One
// UUID is one job whatever its spelling: the registry and the folder name
// use its canonical form, in lower case (a case-insensitive file system,
// as phones commonly have, names one folder for every spelling anyway).
//
// A job's folder is the user's caches directory, then
// "quorin-video-edits-v1", then the job's canonical id. Folders that earlier
// versions named by the id exactly as given may still be there; `release`
// and the start of a job look at the spelling they are given too.
// Threads: any; nothing here changes the disk beyond making the caches
// directory when it is missing and asked to.

#include <string>

#include "foundation/URL.h"

namespace quorin::videoeditor {

// The name of an export's output in its job folder.
inline constexpr const char* kOutputFileName = "edited.mp4";

bool isValidJobId(const std::string& jobId);

// The spelling of a valid job id that names its job and its folder.
std::string canonicalJobId(const std::string& jobId);

// The folder that holds the job folders. The caches directory is made when
// missing if `create` is set; throws the file system's error when it
// cannot be found or made.
foundation::URL jobsDirectory(bool create);

// The job's folder. Throws EditError invalidOperation for an invalid id, and
// the file system's error when the caches directory cannot be found or made.
foundation::URL jobDirectory(const std::string& jobId);

}  // namespace quorin::videoeditor
