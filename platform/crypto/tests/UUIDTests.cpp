// UUID text: the canonical form in either case parses, every other form is
// refused, and random UUIDs are version 4, distinct and canonical.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "crypto/UUID.h"

namespace {

TEST(UUIDTest, CanonicalTextInAnyLetterCaseParsesToTheUpperCaseForm) {
  // Lower, upper and mixed letter case must all give the same upper-case text.
  for (const std::string text : {"0f8fad5b-d9cb-469f-a165-70867728950e", "0F8FAD5B-D9CB-469F-A165-70867728950E",
                                 "0f8FaD5b-D9cb-469F-a165-70867728950E"}) {
    const auto uuid = crypto::UUID::UUIDWithString(text);
    ASSERT_TRUE(uuid) << text;
    EXPECT_EQ(uuid->UUIDString(), "0F8FAD5B-D9CB-469F-A165-70867728950E");
  }
}

TEST(UUIDTest, OtherFormsAreRefused) {
  // Putting a zero byte at index 35 keeps the length at 36, so only the embedded-zero check can
  // refuse this text.
  const std::string withNul = std::string("0f8fad5b-d9cb-469f-a165-70867728950e").replace(35, 1, 1, '\0');
  // The cases are: empty, braced (38 characters), no hyphens (32), a trailing or a leading space
  // (37), a hyphen moved (36 characters, fails to parse), the non-hex 'g', 35 characters, and
  // underscores.
  for (const std::string text : {"", "{0f8fad5b-d9cb-469f-a165-70867728950e}", "0f8fad5bd9cb469fa16570867728950e",
                                 "0f8fad5b-d9cb-469f-a165-70867728950e ", " 0f8fad5b-d9cb-469f-a165-70867728950e",
                                 "0f8fad5-bd9cb-469f-a165-70867728950e", "0f8fad5b-d9cb-469f-a165-70867728950g",
                                 "0f8fad5b-d9cb-469f-a165-70867728950", "0f8fad5b_d9cb_469f_a165_70867728950e"}) {
    EXPECT_FALSE(crypto::UUID::UUIDWithString(text)) << "'" << text << "'";
  }
  EXPECT_FALSE(crypto::UUID::UUIDWithString(withNul));
}

TEST(UUIDTest, RandomUUIDsAreDistinctVersionFourAndRoundTrip) {
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    const crypto::UUID uuid;
    const std::string text = uuid.UUIDString();
    // Index 14 is the first digit of the third group, which holds the version.
    EXPECT_EQ(text[14], '4') << text;
    // Index 19 is the first digit of the fourth group; its top bits are 10, so it is 8, 9, A or B.
    EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos) << text;
    EXPECT_EQ(crypto::UUID::UUIDWithString(text), uuid);
    seen.insert(text);
  }
  // All 100 texts were distinct.
  EXPECT_EQ(seen.size(), 100u);
}

}  // namespace
