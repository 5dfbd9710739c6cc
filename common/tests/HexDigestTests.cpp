// The digest text against the test digests that FIPS 180-4 publishes for
// SHA-256, and the shape of every result.

#include <gtest/gtest.h>

#include <string>

#include "common/HexDigest.h"

namespace {

TEST(HexDigestTest, WritesThePublishedTestDigests) {
  struct Case {
    std::string message;
    std::string digest;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  // Each case hashes the message and compares the whole text, so digit order, case and length all
  // count.
  for (const auto& c : cases) EXPECT_EQ(quorin::hexDigest(crypto::SHA256::hash(c.message)), c.digest);
}

TEST(HexDigestTest, EveryByteValueBecomesTwoLowercaseDigits) {
  crypto::SHA256::Digest digest{};
  // Byte i holds i*8+7; for example, byte 1 is 0x0f and byte 30 is 0xf7 (247), so every position
  // has a known value.
  for (std::size_t i = 0; i < digest.size(); ++i) digest[i] = static_cast<std::uint8_t>(i * 8 + 7);
  // Puts the extreme values 0x00 and 0xff at the two ends, where the substring checks look.
  digest[0] = 0x00;
  digest[31] = 0xff;
  const std::string text = quorin::hexDigest(digest);
  ASSERT_EQ(text.size(), 64u);
  // Byte 0 (0x00) and byte 1 (0x0f) give "000f", which shows that a zero nibble is still written
  // as a digit.
  EXPECT_EQ(text.substr(0, 4), "000f");
  // Byte 30 (0xf7) and byte 31 (0xff) make up the last four characters.
  EXPECT_EQ(text.substr(60), "f7ff");
  EXPECT_EQ(text.find_first_not_of("0123456789abcdef"), std::string::npos);
}

}  // namespace
