#pragma once

// A fresh nonce for an interactive sign-in: the SHA-256 digest of the
// canonical text of a new random UUID, as 64 lowercase hexadecimal
// characters.
// Threads: any.

#include <string>

namespace quorin::googlesignin {

std::string makeNonce();

}  // namespace quorin::googlesignin
