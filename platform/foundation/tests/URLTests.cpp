// URLs and file paths.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "foundation/URL.h"

namespace {

using foundation::URL;

TEST(URL, FilePathsRoundTripWithPercentEncoding) {
  const auto url = URL::fileURLWithPath("/tmp/a b/ü#1.mp4");
  EXPECT_EQ(url.absoluteString(), "file:///tmp/a%20b/%C3%BC%231.mp4");
  EXPECT_TRUE(url.isFileURL());
  EXPECT_EQ(url.path(), "/tmp/a b/ü#1.mp4");
}

TEST(URL, OnlyAbsoluteURLsParse) {
  EXPECT_TRUE(URL::URLWithString("quorin://chat/1"));
  EXPECT_EQ(URL::URLWithString("HTTPS://x.example/")->scheme(), "https");
  EXPECT_FALSE(URL::URLWithString("relative/path"));
  EXPECT_FALSE(URL::URLWithString("not a url"));
  EXPECT_EQ(URL::URLWithString("https://x.example/")->path(), std::nullopt);
}

TEST(URL, ComponentsArePercentDecodedFromTheParsedText) {
  struct Case {
    std::string text;
    std::optional<std::string> host;
    std::optional<std::string> path;
    std::string extension;
  };
  const Case cases[] = {
      {"file:///tmp/a%20b/clip.MP4", "", "/tmp/a b/clip.MP4", "MP4"},
      {"file:/tmp/clip.mov", std::nullopt, "/tmp/clip.mov", "mov"},
      {"file://localhost/tmp/clip.mp4", "localhost", "/tmp/clip.mp4", "mp4"},
      {"file://h%6Fst/x", "host", "/x", ""},
      {"file:///tmp/archive.tar.gz", "", "/tmp/archive.tar.gz", "gz"},
      {"file:///tmp/.hidden", "", "/tmp/.hidden", ""},
      {"file:///tmp/name.", "", "/tmp/name.", ""},
      {"file:///tmp/clip%2Emp4", "", "/tmp/clip.mp4", "mp4"},
      {"file:///tmp/a%00.mp4", "", std::nullopt, "mp4"},
      {"file:relative/clip.mp4", std::nullopt, std::nullopt, "mp4"},
      {"https://x.example/v.mp4", "x.example", std::nullopt, "mp4"},
  };
  for (const auto& c : cases) {
    const auto url = URL::URLWithString(c.text);
    ASSERT_TRUE(url) << c.text;
    EXPECT_EQ(url->host(), c.host) << c.text;
    EXPECT_EQ(url->path(), c.path) << c.text;
    EXPECT_EQ(url->pathExtension(), c.extension) << c.text;
  }
}

TEST(URL, AppendedComponentsArePercentEncoded) {
  const auto folder = URL::fileURLWithPath("/tmp/jobs");
  EXPECT_EQ(folder.URLByAppendingPathComponent("a b#1").path(), "/tmp/jobs/a b#1");
  EXPECT_EQ(URL::fileURLWithPath("/tmp/jobs/").URLByAppendingPathComponent("x").absoluteString(),
            "file:///tmp/jobs/x");
}

}  // namespace
