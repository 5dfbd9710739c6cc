// Where the runtime finds the bundle.

#include <gtest/gtest.h>

#include "app/RuntimeHostDelegate.h"
#include "foundation/NSBundle.h"
#include "testsupport/TempDir.h"

namespace {

using foundation::URL;

TEST(RuntimeHostDelegate, BundleLocation) {
  testsupport::TempDir package;
  foundation::NSBundle::setMainBundlePath(package.path());
  quorin::RuntimeHostDelegate delegate;
  const runtime::RuntimeBridge plainBridge;
  const runtime::RuntimeBridge ownBridge(*URL::URLWithString("file:///srv/other.jsbundle"));

  // Without main.jsbundle in the package there is no bundle.
  EXPECT_EQ(delegate.bundleURL(), std::nullopt);
  EXPECT_EQ(delegate.sourceURLForBridge(plainBridge), std::nullopt);
  EXPECT_EQ(delegate.sourceURLForBridge(ownBridge), ownBridge.bundleURL());

  testsupport::writeFile(package / "main.jsbundle", "");
  const auto expected = URL::fileURLWithPath((package / "main.jsbundle").string());
  EXPECT_EQ(delegate.bundleURL(), expected);
  EXPECT_EQ(delegate.sourceURLForBridge(plainBridge), expected);
  EXPECT_EQ(delegate.sourceURLForBridge(ownBridge), ownBridge.bundleURL());
}

// An override of bundleURL is honoured when the bridge has no URL of its own.
TEST(RuntimeHostDelegate, BridgeWithoutURLAsksTheOverride) {
  struct Overriding : quorin::RuntimeHostDelegate {
    std::optional<URL> bundleURL() const override { return URL::URLWithString("file:///override.jsbundle"); }
  };
  Overriding delegate;
  EXPECT_EQ(delegate.sourceURLForBridge(runtime::RuntimeBridge()), URL::URLWithString("file:///override.jsbundle"));
}

}  // namespace
