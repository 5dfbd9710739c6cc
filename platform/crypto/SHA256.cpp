/*
 * Wraps an OpenSSL EVP digest context, held in a private Context struct, as an incremental
 * SHA-256. The constructor sets the context up for SHA-256, `update` feeds bytes to it, and
 * `finalize` writes the 32-byte digest. The `finished_` flag enforces the call order: once it is
 * set, both further `update` and `finalize` calls throw.
 */
#include "crypto/SHA256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace crypto {

struct SHA256::Context {
  EVP_MD_CTX* md = EVP_MD_CTX_new();
  ~Context() { EVP_MD_CTX_free(md); }
};

// If this throws, the already built `context_` is destroyed and frees the EVP context.
SHA256::SHA256() : context_(std::make_unique<Context>()) {
  if (!context_->md || EVP_DigestInit_ex(context_->md, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 is not available from OpenSSL");
  }
}

// Defined here, where Context is complete, as unique_ptr's deleter requires.
SHA256::~SHA256() = default;

void SHA256::update(std::span<const std::uint8_t> bytes) {
  if (finished_) throw std::logic_error("SHA256::update after finalize");
  if (bytes.empty()) return;
  if (EVP_DigestUpdate(context_->md, bytes.data(), bytes.size()) != 1) {
    throw std::runtime_error("SHA-256 update failed");
  }
}

void SHA256::update(std::string_view bytes) {
  update(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

SHA256::Digest SHA256::finalize() {
  if (finished_) throw std::logic_error("SHA256::finalize called twice");
  // Set before the OpenSSL call, so even a failed finish makes later calls throw logic_error.
  finished_ = true;
  Digest digest{};
  unsigned int length = 0;
  // A length other than 32 is treated as failure.
  if (EVP_DigestFinal_ex(context_->md, digest.data(), &length) != 1 || length != digest.size()) {
    throw std::runtime_error("SHA-256 finish failed");
  }
  return digest;
}

SHA256::Digest SHA256::hash(std::string_view bytes) {
  SHA256 sha;
  sha.update(bytes);
  return sha.finalize();
}

}  // namespace crypto
