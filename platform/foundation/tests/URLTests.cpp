// URLs and file paths.

#include <gtest/gtest.h>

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

}  // namespace
