#pragma once

// A test's private caches directory (XDG_CACHE_HOME in a temporary folder)
// and source files made in it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/ASCIILowercase.h"
#include "foundation/URL.h"
#include "testsupport/TempDir.h"

namespace quorin::videoeditor {

class VideoEditorFixture : public ::testing::Test {
 protected:
  VideoEditorFixture() { setenv("XDG_CACHE_HOME", (temp / "cache").c_str(), 1); }
  ~VideoEditorFixture() override { unsetenv("XDG_CACHE_HOME"); }

  // The folder that holds the job folders.
  std::filesystem::path editsFolder() const { return temp / "cache" / "quorin" / "quorin-video-edits-v1"; }
  // A job's folder: named by its id in lower case, whatever the spelling.
  std::filesystem::path jobFolder(const std::string& jobId) const {
    return editsFolder() / foundation::asciiLowercased(jobId);
  }
  bool anyJobFolder() const {
    return std::filesystem::exists(editsFolder()) && !std::filesystem::is_empty(editsFolder());
  }

  // The first bytes of an MPEG-4 file: a file-type box.
  static std::string fileTypeBox() { return std::string("\0\0\0\x18" "ftypisom\0\0\x02\0isomiso2", 24); }

  // A source of `size` bytes that starts with a file-type box; the rest is a
  // hole that reads as zeros, so large sources cost no disk.
  std::filesystem::path makeSource(const std::string& name, std::int64_t size) {
    const auto path = temp / "sources" / name;
    testsupport::writeFile(path, fileTypeBox().substr(0, static_cast<std::size_t>(std::min<std::int64_t>(size, 24))));
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(size));
    return path;
  }
  static std::string fileURL(const std::filesystem::path& path) {
    return foundation::URL::fileURLWithPath(path.string()).absoluteString();
  }
  static unsigned permissions(const std::filesystem::path& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 0777;
  }

  testsupport::TempDir temp;
};

inline constexpr const char* kJobA = "0f8fad5b-d9cb-469f-a165-70867728950e";
inline constexpr const char* kJobB = "7c9e6679-7425-40de-944b-e07fc1f90ae7";
inline constexpr const char* kJobC = "16fd2706-8baf-433b-82eb-8c7fada847da";

}  // namespace quorin::videoeditor
