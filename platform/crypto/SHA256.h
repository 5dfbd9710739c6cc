#pragma once

// Incremental SHA-256, as the platform's CryptoKit hash: start, feed bytes in
// any number of pieces, finish with the 32-byte digest of all of them in order.
//
// Contract: `finalize` may be called once; feeding or finishing again after it
// is a programming error and throws std::logic_error. Backed by OpenSSL's EVP
// interface, so it uses the processor's SHA instructions where there are any.
// Threads: one object belongs to one thread at a time; separate objects are
// independent.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace crypto {

class SHA256 {
 public:
  using Digest = std::array<std::uint8_t, 32>;

  SHA256();
  ~SHA256();
  SHA256(const SHA256&) = delete;
  SHA256& operator=(const SHA256&) = delete;

  // Adds bytes to the hashed message.
  void update(std::span<const std::uint8_t> bytes);
  void update(std::string_view bytes);
  // The digest of everything fed so far; ends the hash.
  Digest finalize();

  // The digest of one whole message.
  static Digest hash(std::string_view bytes);

 private:
  struct Context;
  std::unique_ptr<Context> context_;
  bool finished_ = false;
};

}  // namespace crypto
