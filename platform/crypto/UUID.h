#pragma once

// A universally unique identifier, as the platform's NSUUID: 16 bytes, made
// at random or parsed from text, written in the canonical 36-character form
// of five hyphen-separated groups of 8, 4, 4, 4 and 12 upper-case hexadecimal
// digits. Backed by libuuid.
//
// Contract: `UUIDWithString` answers empty for any text that is not exactly
// that form (either letter case); `UUIDString` always answers the canonical
// upper-case form. An immutable value; safe to copy and share between threads.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace crypto {

class UUID {
 public:
  // A new random (version 4) UUID, as the platform's UUID().
  UUID();
  // initWithUUIDString: the parsed UUID, or empty when the text is not one.
  static std::optional<UUID> UUIDWithString(const std::string& text);

  // The canonical text, upper case.
  std::string UUIDString() const;
  const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }

  bool operator==(const UUID&) const = default;

 private:
  explicit UUID(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

  std::array<std::uint8_t, 16> bytes_;
};

}  // namespace crypto
