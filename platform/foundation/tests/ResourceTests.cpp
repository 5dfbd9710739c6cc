// Bundle resources, file reading, Base64, UTF-8 text and option values.

#include <gtest/gtest.h>

#include <vector>

#include "foundation/NSBundle.h"
#include "foundation/NSData.h"
#include "foundation/NSString.h"
#include "foundation/PropertyValue.h"
#include "testsupport/TempDir.h"

namespace {

using foundation::NSData;

NSData bytes(std::string_view text) {
  return NSData(text.begin(), text.end());
}

TEST(NSBundle, FindsResourcesByNameAndExtensionInsideThePackageOnly) {
  testsupport::TempDir package;
  testsupport::writeFile(package / "ca.pem", "x");
  testsupport::writeFile(package / "inner" / "ca.der", "x");
  std::filesystem::create_directories(package / "folder.cer");
  const foundation::NSBundle bundle(package.path());

  EXPECT_EQ(bundle.pathForResource("ca", "pem"), (package / "ca.pem").string());
  EXPECT_EQ(bundle.pathForResource("ca", "cer"), std::nullopt);
  EXPECT_EQ(bundle.pathForResource("folder", "cer"), std::nullopt);
  EXPECT_EQ(bundle.pathForResource("inner/ca", "der"), std::nullopt);
  EXPECT_EQ(bundle.pathForResource("../ca", "pem"), std::nullopt);
  EXPECT_EQ(bundle.pathForResource(std::string("ca\0.x", 5), "pem"), std::nullopt);
  EXPECT_EQ(bundle.pathForResource("", "pem"), std::nullopt);
}

TEST(NSData, ReadsWholeRegularFilesOnlyUpToTheGivenLength) {
  testsupport::TempDir folder;
  const std::string contents("a\0b\xff", 4);
  testsupport::writeFile(folder / "f", contents);
  EXPECT_EQ(foundation::dataWithContentsOfFile((folder / "f").string()), bytes(contents));
  EXPECT_EQ(foundation::dataWithContentsOfFile((folder / "f").string(), 4), bytes(contents));
  EXPECT_EQ(foundation::dataWithContentsOfFile((folder / "f").string(), 3), std::nullopt);
  const std::string large(200000, 'x');
  testsupport::writeFile(folder / "large", large);
  EXPECT_EQ(foundation::dataWithContentsOfFile((folder / "large").string(), large.size()), bytes(large));
  EXPECT_EQ(foundation::dataWithContentsOfFile((folder / "large").string(), large.size() - 1), std::nullopt);
  EXPECT_EQ(foundation::dataWithContentsOfFile((folder / "missing").string()), std::nullopt);
  EXPECT_EQ(foundation::dataWithContentsOfFile(folder.path().string()), std::nullopt);
}

TEST(NSData, Base64DecodingIgnoresCharactersOutsideTheAlphabet) {
  struct Case {
    std::string text;
    std::optional<NSData> decoded;
  };
  const std::vector<Case> cases{
      {"UXVvcmlu", bytes("Quorin")},
      {"UXVv\tcm\r\nlu \n\n", bytes("Quorin")},
      {"U X V v c m l u", bytes("Quorin")},
      {"UX*Vv-cm_lu!", bytes("Quorin")},
      {"UXVvcmk=", bytes("Quori")},
      {"", NSData{}},
      {"UXVvcml", std::nullopt},     // not a whole number of groups
      {"UQ==UXVv", std::nullopt},    // padding inside the text
      {"@@@@", NSData{}},            // nothing of the alphabet is left
  };
  for (const auto& c : cases) {
    EXPECT_EQ(foundation::base64DecodedData(c.text), c.decoded) << c.text;
  }
}

TEST(NSString, AcceptsWellFormedUTF8Only) {
  EXPECT_EQ(foundation::stringWithUTF8Data(bytes("Zürich ✓")), "Zürich ✓");
  EXPECT_EQ(foundation::stringWithUTF8Data(bytes("")), "");
  EXPECT_EQ(foundation::stringWithUTF8Data(bytes("abc\xff")), std::nullopt);
  EXPECT_EQ(foundation::stringWithUTF8Data(bytes("\xc3")), std::nullopt);           // cut short
  EXPECT_EQ(foundation::stringWithUTF8Data(bytes("\xed\xa0\x80")), std::nullopt);   // a surrogate
  EXPECT_EQ(foundation::stringWithUTF8Data(bytes("\xc0\xaf")), std::nullopt);       // overlong
}

TEST(PropertyValue, BooleanReadingCountsOnlyBooleansAndNumbers) {
  const auto options = foundation::PropertyValue::parse(
      R"({"yes": true, "no": false, "one": 1, "zero": 0, "half": 0.5, "text": "true", "list": [1], "nothing": null})");
  const auto read = [&](std::string_view key) { return foundation::boolValue(foundation::valueForKey(options, key)); };
  EXPECT_TRUE(read("yes"));
  EXPECT_TRUE(read("one"));
  EXPECT_TRUE(read("half"));
  EXPECT_FALSE(read("no"));
  EXPECT_FALSE(read("zero"));
  EXPECT_FALSE(read("text"));
  EXPECT_FALSE(read("list"));
  EXPECT_FALSE(read("nothing"));
  EXPECT_FALSE(read("missing"));
  EXPECT_EQ(foundation::valueForKey(foundation::PropertyValue::array(), "yes"), nullptr);
}

}  // namespace
