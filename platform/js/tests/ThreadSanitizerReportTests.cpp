// The ThreadSanitizer suite's suppressions hide only what the libraries built
// without it do themselves: a race in our own code stays reported even when
// the JavaScript engine is lower on its stack, as it is under every host
// function.

#include <gtest/gtest.h>

#include "testsupport/Process.h"

namespace {

TEST(ThreadSanitizerSuppressions, ARaceInAHostFunctionCalledFromScriptIsReported) {
  testsupport::ProcessOptions options;
  options.environment["TSAN_OPTIONS"] = "halt_on_error=1:suppressions=" QUORIN_TSAN_SUPPRESSIONS;
  options.environment["JSC_usePollingTraps"] = "1";
  const auto result = testsupport::runProcess({QUORIN_RACE_PROGRAM}, options);
  EXPECT_NE(result.err.find("WARNING: ThreadSanitizer: data race"), std::string::npos) << result.err;
  // Both writers are named, and the engine called the host function.
  EXPECT_NE(result.err.find("bumpFromScript"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("writeFromThread"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("libjavascriptcoregtk"), std::string::npos) << result.err;
}

}  // namespace
