#pragma once

// The text form of a SHA-256 digest that the video editor's fingerprints and
// the sign-in nonces use: 64 lowercase hexadecimal characters, two per byte,
// in byte order, with no separator.
// Threads: any; a pure function.

#include <string>

#include "crypto/SHA256.h"

namespace quorin {

std::string hexDigest(const crypto::SHA256::Digest& digest);

}  // namespace quorin
