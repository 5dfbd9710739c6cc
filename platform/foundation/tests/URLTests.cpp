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
  EXPECT_FALSE(URL::URLWithString(std::string("https://x.example/a\0b", 21)));
  EXPECT_FALSE(URL::URLWithString(std::string("\0https://x.example/", 19)));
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
      {"https:///127.0.0.1:8443/", "", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    const auto url = URL::URLWithString(c.text);
    ASSERT_TRUE(url) << c.text;
    EXPECT_EQ(url->host(), c.host) << c.text;
    EXPECT_EQ(url->path(), c.path) << c.text;
    EXPECT_EQ(url->pathExtension(), c.extension) << c.text;
  }
}

TEST(URL, UserInformationAndPortAreReadFromTheAuthority) {
  struct Case {
    std::string text;
    std::optional<std::string> host;
    std::optional<std::string> user;
    std::optional<std::string> port;
  };
  const Case cases[] = {
      {"file://user:pw@/tmp/clip.mp4", "", "user", std::nullopt},
      {"file://:pw@/tmp/clip.mp4", "", "", std::nullopt},
      {"file://@/tmp/clip.mp4", "", "", std::nullopt},
      {"file://%75ser@/tmp/clip.mp4", "", "user", std::nullopt},
      {"file://:80/tmp/clip.mp4", "", std::nullopt, "80"},
      {"file://:/tmp/clip.mp4", "", std::nullopt, std::nullopt},
      {"file:///tmp/a@b:1.mp4", "", std::nullopt, std::nullopt},
      {"file:/tmp/clip.mp4", std::nullopt, std::nullopt, std::nullopt},
      {"https://u@x.example:8443/", "x.example", "u", "8443"},
  };
  for (const auto& c : cases) {
    const auto url = URL::URLWithString(c.text);
    ASSERT_TRUE(url) << c.text;
    EXPECT_EQ(url->host(), c.host) << c.text;
    EXPECT_EQ(url->user(), c.user) << c.text;
    EXPECT_EQ(url->port(), c.port) << c.text;
  }
}

TEST(URL, MessagesShowTheTextWithoutUserInformation) {
  const std::pair<std::string, std::string> cases[] = {
      {"https://user:s3cret@x.example:8443/a?b#c", "https://x.example:8443/a?b#c"},
      {"https://user@x.example/", "https://x.example/"},
      {"https://:s3cret@x.example/", "https://x.example/"},
      {"https://%40u:p%40ss@x.example/a@b", "https://x.example/a@b"},
      {"https://x.example/a@b?c=d@e", "https://x.example/a@b?c=d@e"},
      {"ftp://u:p@x.example/", "ftp://x.example/"},
      {"mailto:someone@x.example", "mailto:someone@x.example"},
  };
  for (const auto& [text, shown] : cases) {
    EXPECT_EQ(URL::URLWithString(text)->absoluteStringWithoutUserInfo(), shown) << text;
  }
}

TEST(URL, AppendedComponentsArePercentEncoded) {
  const auto folder = URL::fileURLWithPath("/tmp/jobs");
  EXPECT_EQ(folder.URLByAppendingPathComponent("a b#1").path(), "/tmp/jobs/a b#1");
  EXPECT_EQ(URL::fileURLWithPath("/tmp/jobs/").URLByAppendingPathComponent("x").absoluteString(),
            "file:///tmp/jobs/x");
}

}  // namespace
