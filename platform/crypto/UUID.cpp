#include "crypto/UUID.h"

#include <uuid/uuid.h>

#include <cstring>

namespace crypto {

UUID::UUID() : bytes_{} {
  uuid_generate_random(bytes_.data());
}

std::optional<UUID> UUID::UUIDWithString(const std::string& text) {
  // uuid_parse reads a C string: an embedded zero byte would hide the rest.
  if (text.size() != 36 || std::memchr(text.data(), '\0', text.size())) return std::nullopt;
  std::array<std::uint8_t, 16> bytes{};
  if (uuid_parse(text.c_str(), bytes.data()) != 0) return std::nullopt;
  return UUID(bytes);
}

std::string UUID::UUIDString() const {
  char text[37];
  uuid_unparse_upper(bytes_.data(), text);
  return std::string(text, 36);
}

}  // namespace crypto
