#pragma once

// An X.509 certificate, as the platform's SecCertificateRef.
//
// Contract: `SecCertificateCreateWithData` answers a new certificate made from
// exactly one DER-encoded X.509 certificate, or null when the bytes are not
// one (garbage, a PEM text, trailing bytes after the certificate). A
// certificate never changes once made.
// Threads: any; certificates may be shared between threads.

#include <openssl/types.h>

#include <cstdint>
#include <memory>
#include <span>

namespace security {

class SecCertificate {
 public:
  // Takes over one reference to `certificate`.
  explicit SecCertificate(X509* certificate) : certificate_(certificate) {}
  ~SecCertificate();

  SecCertificate(const SecCertificate&) = delete;
  SecCertificate& operator=(const SecCertificate&) = delete;

  // The OpenSSL certificate, owned by this object.
  X509* x509() const { return certificate_; }

 private:
  X509* certificate_;
};

using SecCertificateRef = std::shared_ptr<const SecCertificate>;

SecCertificateRef SecCertificateCreateWithData(std::span<const std::uint8_t> data);

}  // namespace security
