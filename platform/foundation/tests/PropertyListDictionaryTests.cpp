// Property lists read from files, in XML and in the binary format.

#include <gtest/gtest.h>

#include "foundation/PropertyListDictionary.h"
#include "testsupport/TempDir.h"

namespace {

using foundation::PropertyListDictionary;

constexpr const char* kXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>CLIENT_ID</key><string>123-abc.apps.example.com</string>
  <key>NAME</key><string>Zoë</string>
  <key>PORT</key><integer>8080</integer>
</dict></plist>)";

TEST(PropertyListDictionary, ReadsTextValuesOfAnXmlDictionary) {
  testsupport::TempDir dir;
  testsupport::writeFile(dir / "a.plist", kXml);
  auto plist = PropertyListDictionary::contentsOfFile(dir / "a.plist");
  ASSERT_TRUE(plist);
  EXPECT_EQ(plist->stringForKey("CLIENT_ID"), "123-abc.apps.example.com");
  EXPECT_EQ(plist->stringForKey("NAME"), "Zo\xC3\xAB");
  EXPECT_EQ(plist->stringForKey("PORT"), std::nullopt);     // not text
  EXPECT_EQ(plist->stringForKey("MISSING"), std::nullopt);
}

TEST(PropertyListDictionary, ReadsTheBinaryFormat) {
  // {"WEB_CLIENT_ID": "web-1", "N": 2} as Python's plistlib writes it.
  const std::string binary(
      "bplist00\xd2\x01\x02\x03\x04\x51\x4e\x5d\x57\x45\x42\x5f\x43\x4c\x49\x45\x4e\x54\x5f\x49\x44\x10"
      "\x02\x55\x77\x65\x62\x2d\x31\x08\x0d\x0f\x1d\x1f\x00\x00\x00\x00\x00\x00\x01\x01\x00\x00\x00\x00"
      "\x00\x00\x00\x05\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x25",
      74);
  testsupport::TempDir dir;
  testsupport::writeFile(dir / "b.plist", binary);
  auto plist = PropertyListDictionary::contentsOfFile(dir / "b.plist");
  ASSERT_TRUE(plist);
  EXPECT_EQ(plist->stringForKey("WEB_CLIENT_ID"), "web-1");
  EXPECT_EQ(plist->stringForKey("N"), std::nullopt);
}

TEST(PropertyListDictionary, AnswersNothingForFilesThatAreNotADictionary) {
  testsupport::TempDir dir;
  const std::pair<const char*, const char*> cases[] = {
      {"array", R"(<?xml version="1.0"?><plist version="1.0"><array><string>x</string></array></plist>)"},
      {"text", R"(<?xml version="1.0"?><plist version="1.0"><string>x</string></plist>)"},
      {"garbage", "this is not a property list"},
      {"empty", ""},
      {"truncated", "bplist00\xd1\x01\x02"},
  };
  for (const auto& [name, contents] : cases) {
    SCOPED_TRACE(name);
    testsupport::writeFile(dir / name, contents);
    EXPECT_FALSE(PropertyListDictionary::contentsOfFile(dir / name));
  }
  EXPECT_FALSE(PropertyListDictionary::contentsOfFile(dir / "missing.plist"));
  EXPECT_FALSE(PropertyListDictionary::contentsOfFile(dir.path()));  // a folder
}

}  // namespace
