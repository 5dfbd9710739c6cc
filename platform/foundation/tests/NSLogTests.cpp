// The system log's lines: what is escaped, and lines written from several
// threads.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "foundation/NSLog.h"

namespace {

std::string logged(const std::string& message) {
  testing::internal::CaptureStderr();
  foundation::NSLog(message);
  return testing::internal::GetCapturedStderr();
}

TEST(NSLog, EscapesWhatATerminalWouldActOnAndNothingElse) {
  struct Case {
    std::string message;
    std::string line;
  };
  const std::vector<Case> cases{
      {"a\x7f\x01" "b", "a\\x7f\\x01b"},
      // C1 controls: NEL, CSI, and the first and last of the range.
      {"x\u0085y\u009b[2Jz\u0080\u009f", "x\\u0085y\\u009b[2Jz\\u0080\\u009f"},
      // Bidirectional embeddings, overrides and isolates.
      {"'txt.\u202eexe'", "'txt.\\u202eexe'"},
      {"\u202a\u202b\u202c\u202d \u2066\u2067\u2068\u2069",
       "\\u202a\\u202b\\u202c\\u202d \\u2066\\u2067\\u2068\\u2069"},
      // Their neighbours and other text stay as they are.
      {"\u00a0\u00e9\u202f\u2065\u206a\u20ac\u4e2d\U0001F600", "\u00a0\u00e9\u202f\u2065\u206a\u20ac\u4e2d\U0001F600"},
      // Bytes that are not UTF-8 are escaped one by one: a raw CSI, a stray
      // continuation byte, sequences cut short, an overlong form, a
      // surrogate, a code point past U+10FFFF, bytes no sequence starts with.
      {"a\x9b[2Jb", "a\\x9b[2Jb"},
      {"\xc3\xa9\xa9", "\xc3\xa9\\xa9"},
      {"end \xe2\x80", "end \\xe2\\x80"},
      {"end \xc2", "end \\xc2"},
      {"\xc0\xaf \xed\xa0\x80 \xf4\x90\x80\x80 \xfe\xff",
       "\\xc0\\xaf \\xed\\xa0\\x80 \\xf4\\x90\\x80\\x80 \\xfe\\xff"},
      // The edges of what is well-formed stay.
      {"\xe0\xa0\x80\xed\x9f\xbf\xf0\x90\x80\x80\xf4\x8f\xbf\xbf", "\xe0\xa0\x80\xed\x9f\xbf\xf0\x90\x80\x80\xf4\x8f\xbf\xbf"},
  };
  for (const auto& c : cases) EXPECT_EQ(logged(c.message), c.line + "\n") << c.message;
}

TEST(NSLog, WritesOneEscapedLinePerCallEvenFromManyThreads) {
  testing::internal::CaptureStderr();
  foundation::NSLog("[Tag] name 'a\nforged line'\t\x1b[0m");
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([] {
      for (int j = 0; j < 50; ++j) foundation::NSLog(std::string(200, 'x'));
    });
  }
  for (auto& thread : threads) thread.join();
  const std::string written = testing::internal::GetCapturedStderr();

  EXPECT_TRUE(written.starts_with("[Tag] name 'a\\nforged line'\\t\\x1b[0m\n")) << written;
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = written.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(written.substr(start, end - start));
  }
  ASSERT_EQ(lines.size(), 201u);
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i], std::string(200, 'x'));
}

}  // namespace
