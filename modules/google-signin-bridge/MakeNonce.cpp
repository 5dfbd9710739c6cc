/*
 * Hashes the text of a fresh random UUID with SHA-256 and returns the hex digest.
 */
#include "google-signin-bridge/MakeNonce.h"

#include "common/HexDigest.h"
#include "crypto/SHA256.h"
#include "crypto/UUID.h"

namespace quorin::googlesignin {

std::string makeNonce() {
  return hexDigest(crypto::SHA256::hash(crypto::UUID().UUIDString()));
}

}  // namespace quorin::googlesignin
