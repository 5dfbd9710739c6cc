// The system log's lines, written from several threads.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "foundation/NSLog.h"

namespace {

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
