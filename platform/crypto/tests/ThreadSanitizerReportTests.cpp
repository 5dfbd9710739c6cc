// The ThreadSanitizer suite's suppressions leave a race on our own buffer
// reported when the other side of it is OpenSSL, a library built without
// ThreadSanitizer, reading that buffer.

#include <gtest/gtest.h>

#include "testsupport/Process.h"

namespace {

TEST(ThreadSanitizerSuppressions, ARefillOfABufferOpenSSLIsHashingIsReported) {
  testsupport::ProcessOptions options;
  options.environment["TSAN_OPTIONS"] = "halt_on_error=1:suppressions=" QUORIN_TSAN_SUPPRESSIONS;
  const auto result = testsupport::runProcess({QUORIN_RACE_PROGRAM}, options);
  EXPECT_NE(result.err.find("WARNING: ThreadSanitizer: data race"), std::string::npos) << result.err;
  // Our writer is named, and OpenSSL's copy of the bytes is the other side.
  EXPECT_NE(result.err.find("refillBuffer"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("libcrypto.so"), std::string::npos) << result.err;
}

}  // namespace
