#pragma once

// The 64-bit FNV-1a hash over a text's bytes (offset basis
// 0xcbf29ce484222325, prime 0x100000001b3). Each byte is taken as a signed
// 8-bit value widened with its sign before the exclusive-or, which for ASCII
// texts is plain FNV-1a.
// Threads: any (pure function, usable at compile time).

#include <cstdint>
#include <string_view>

namespace quorin::googlesignin {

constexpr uint64_t fnv1a(std::string_view text) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (char byte : text) {
    hash ^= static_cast<uint64_t>(static_cast<int64_t>(static_cast<signed char>(byte)));
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

}  // namespace quorin::googlesignin
