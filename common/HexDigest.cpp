/*
 * Writes each digest byte as two lowercase hexadecimal digits, high nibble first.
 */
#include "common/HexDigest.h"

namespace quorin {

std::string hexDigest(const crypto::SHA256::Digest& digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(digest.size() * 2);
  for (const std::uint8_t byte : digest) {
    // Byte 0x3a gives kDigits[3] then kDigits[10], so "3a".
    text.push_back(kDigits[byte >> 4]);
    text.push_back(kDigits[byte & 0x0f]);
  }
  return text;
}

}  // namespace quorin
