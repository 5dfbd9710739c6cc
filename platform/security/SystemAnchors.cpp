/*
 * Loads the CA store's PEM certificates and caches them by path, reading the file again only when
 * the path from the environment changes.
 */
#include "security/SystemAnchors.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdlib>
#include <mutex>
#include <string>

namespace security {

namespace {

std::string storePath() {
  // The environment variable, when set, wins over OpenSSL's built-in path.
  if (const char* override = std::getenv(X509_get_default_cert_file_env())) return override;
  return X509_get_default_cert_file();
}

std::vector<SecCertificateRef> readPEMCertificates(const std::string& path) {
  std::vector<SecCertificateRef> certificates;
  std::unique_ptr<BIO, decltype(&BIO_free)> file(BIO_new_file(path.c_str(), "r"), &BIO_free);
  if (file) {
    // Each read certificate is handed to a SecCertificate, which owns and frees it; reading stops
    // at the first block that does not parse.
    while (X509* certificate = PEM_read_bio_X509(file.get(), nullptr, nullptr, nullptr)) {
      certificates.push_back(std::make_shared<const SecCertificate>(certificate));
    }
  }
  // The read loop ends on an "no more PEM data" error; it is no failure.
  ERR_clear_error();
  return certificates;
}

}  // namespace

std::shared_ptr<const std::vector<SecCertificateRef>> systemAnchorCertificates() {
  static std::mutex mutex;
  static std::string loadedPath;
  static std::shared_ptr<const std::vector<SecCertificateRef>> loaded;

  // Read outside the lock; the lock guards the cached path and vector, and callers keep an old
  // vector alive through their pointer after a reload.
  const std::string path = storePath();
  std::lock_guard lock(mutex);
  if (!loaded || path != loadedPath) {
    loaded = std::make_shared<const std::vector<SecCertificateRef>>(readPEMCertificates(path));
    loadedPath = path;
  }
  return loaded;
}

}  // namespace security
