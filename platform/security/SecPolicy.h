#pragma once

// A trust policy, as the platform's SecPolicyRef. Only the SSL policy exists:
// the chain must reach an anchor, every certificate must be within its
// validity dates and fit for TLS server (or client) use, every key must be
// strong enough and every signature below the anchor made with a strong
// digest (OpenSSL's security level 2: RSA, DSA and DH keys of 2048 bits or
// more, ECC keys of 224 or more, no SHA-1), and the leaf must be issued to the
// host name (a DNS name or an IP address) when one is given: by its
// subjectAltName, never by its subject's Common Name.
// Immutable; share freely between threads.

#include <memory>
#include <optional>
#include <string>

namespace security {

struct SecPolicy {
  bool server = true;
  std::optional<std::string> hostname;
};

using SecPolicyRef = std::shared_ptr<const SecPolicy>;

inline SecPolicyRef SecPolicyCreateSSL(bool server, std::optional<std::string> hostname) {
  return std::make_shared<const SecPolicy>(SecPolicy{server, std::move(hostname)});
}

}  // namespace security
