/*
 * Turns DER bytes into a shared, immutable certificate that frees its OpenSSL object when its last
 * reference goes.
 */
#include "security/SecCertificate.h"

#include <openssl/x509.h>

#include <limits>

namespace security {

SecCertificate::~SecCertificate() {
  X509_free(certificate_);
}

SecCertificateRef SecCertificateCreateWithData(std::span<const std::uint8_t> data) {
  if (data.empty() || data.size() > static_cast<size_t>(std::numeric_limits<long>::max())) return nullptr;
  const unsigned char* cursor = data.data();
  X509* certificate = d2i_X509(nullptr, &cursor, static_cast<long>(data.size()));
  if (!certificate) return nullptr;
  // d2i_X509 moves the cursor past what it decoded, so stopping short means bytes trail the
  // certificate.
  if (cursor != data.data() + data.size()) {
    X509_free(certificate);
    return nullptr;
  }
  return std::make_shared<const SecCertificate>(certificate);
}

}  // namespace security
