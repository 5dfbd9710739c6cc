#pragma once

// Job ids and job folders.
//
// A job id is valid when it parses as a UUID whose canonical text, lower-cased,
// equals the id lower-cased: exactly 36 characters in five hyphen-separated
// groups of 8, 4, 4, 4 and 12 hexadecimal digits, in any letter case. The id
// is used exactly as given (its case kept) as the folder name.
//
// A job's folder is the user's caches directory, then
// "quorin-video-edits-v1", then the job id.
// Threads: any; nothing here changes the disk beyond making the caches
// directory when it is missing.

#include <string>

#include "foundation/URL.h"

namespace quorin::videoeditor {

bool isValidJobId(const std::string& jobId);

// The job's folder. Throws EditError invalidOperation for an invalid id, and
// the file system's error when the caches directory cannot be found or made.
foundation::URL jobDirectory(const std::string& jobId);

}  // namespace quorin::videoeditor
