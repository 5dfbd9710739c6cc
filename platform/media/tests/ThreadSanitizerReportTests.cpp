// The ThreadSanitizer suite's suppressions leave a race on a picture reported
// when the other side of it is FFmpeg, a library built without
// ThreadSanitizer, copying that picture.

#include <gtest/gtest.h>

#include "testsupport/Process.h"

namespace {

TEST(ThreadSanitizerSuppressions, ARefillOfAPictureFFmpegIsCopyingIsReported) {
  testsupport::ProcessOptions options;
  options.environment["TSAN_OPTIONS"] = "halt_on_error=1:suppressions=" QUORIN_TSAN_SUPPRESSIONS;
  const auto result = testsupport::runProcess({QUORIN_RACE_PROGRAM}, options);
  EXPECT_NE(result.err.find("WARNING: ThreadSanitizer: data race"), std::string::npos) << result.err;
  // Our writer is named, and FFmpeg's copy of the rows is the other side.
  EXPECT_NE(result.err.find("refillPicture"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("libavutil.so"), std::string::npos) << result.err;
}

}  // namespace
