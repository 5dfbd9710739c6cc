#include "file-transfer/HostMatch.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>

namespace quorin::filetransfer {

namespace {

// An address with its family, so that an IPv4 and an IPv6 address never
// compare equal by their bytes alone.
struct Address {
  int family = 0;
  std::array<unsigned char, 16> bytes{};
  bool operator==(const Address&) const = default;
};

// The address an IP literal spells, the way the connection reads it; none
// for a host name.
std::optional<Address> addressOf(std::string_view host) {
  Address address;
  if (inet_pton(AF_INET, std::string(host).c_str(), address.bytes.data()) == 1) {
    address.family = AF_INET;
    return address;
  }
  // Only an IPv6 address is written in brackets in a URL.
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (inet_pton(AF_INET6, std::string(host).c_str(), address.bytes.data()) == 1) {
    address.family = AF_INET6;
    return address;
  }
  return std::nullopt;
}

bool equalIgnoringASCIICase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

bool sameHost(std::string_view a, std::string_view b) {
  if (a.find('\0') != std::string_view::npos || b.find('\0') != std::string_view::npos) return false;
  const auto first = addressOf(a);
  const auto second = addressOf(b);
  if (first || second) return first == second;
  return equalIgnoringASCIICase(a, b);
}

}  // namespace quorin::filetransfer
