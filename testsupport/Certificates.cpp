/*
 * Makes test certificate files by running the openssl command-line tool, then re-encoding each PEM
 * result as DER with the OpenSSL library. CertificateMaker turns a name into paths in its folder,
 * runs `req` (or `req -new` then `x509 -req` when the validity is not positive) and writes the DER
 * copy; servers also get a chain file holding their certificate and then their issuer's.
 * TestCertificates makes each named certificate at most once, caching it by name. Each server asks
 * for its authority through the same cache, so requesting a server makes its issuer first when
 * needed.
 */
#include "testsupport/Certificates.h"

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>
#include <stdexcept>

#include "testsupport/Process.h"
#include "testsupport/TempDir.h"

namespace testsupport {

namespace {

// Takes the first list by value and appends the second, so fixed argument parts combine into one
// command line.
std::vector<std::string> joined(std::vector<std::string> first, const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// A new unencrypted key and the digest to sign with.
std::vector<std::string> keyArguments(const KeyOptions& key) {
  // -nodes leaves the private key unencrypted, so it can be loaded without a passphrase.
  auto arguments = joined(key.newKey, {"-nodes"});
  // An empty digest adds no flag and keeps the tool's default; "sha1" becomes -sha1.
  if (!key.digest.empty()) arguments.push_back("-" + key.digest);
  return arguments;
}

// The default EC P-256 key with the default digest, used for authorities and intermediates.
const std::vector<std::string> kNewKey = keyArguments({});
// A 1024-bit RSA key with the default digest.
const KeyOptions kWeakKey{{"-newkey", "rsa:1024"}, ""};
// The default EC key, signed with SHA-1.
const KeyOptions kSHA1{KeyOptions{}.newKey, "sha1"};

}  // namespace

CertificateFiles CertificateMaker::filesFor(const std::string& name) const {
  // The chain path starts as the PEM itself; only server() points it at a separate chain file.
  return {folder_ / (name + ".pem"), folder_ / (name + ".der"), folder_ / (name + ".key"), folder_ / (name + ".pem")};
}

void CertificateMaker::run(const std::vector<std::string>& arguments) {
  ProcessOptions options;
  // Any random seed file the tool writes lands in this folder.
  options.environment["RANDFILE"] = (folder_ / ".rnd").string();
  options.timeout = std::chrono::seconds(30);
  const auto result = runProcess(joined({"openssl"}, arguments), options);
  // A nonzero exit throws with the tool's error output, so a test fails before it can use
  // half-made files.
  if (result.exitCode != 0) throw std::runtime_error("openssl failed: " + result.err);
}

// The DER form is only another encoding of the certificate the tool made.
void CertificateMaker::writeDER(const CertificateFiles& files) {
  // Each OpenSSL object is freed by its unique_ptr on every path, including the throw below.
  std::unique_ptr<BIO, decltype(&BIO_free)> in(BIO_new_file(files.pem.c_str(), "r"), &BIO_free);
  std::unique_ptr<X509, decltype(&X509_free)> certificate(
      in ? PEM_read_bio_X509(in.get(), nullptr, nullptr, nullptr) : nullptr, &X509_free);
  unsigned char* der = nullptr;
  // With der null, i2d_X509 allocates the buffer and returns its length, or a value of zero or
  // less on failure; -1 covers an unopened file or unparsable PEM.
  const int length = certificate ? i2d_X509(certificate.get(), &der) : -1;
  if (length <= 0) throw std::runtime_error("cannot read " + files.pem.string());
  writeFile(files.der, std::string(reinterpret_cast<const char*>(der), static_cast<size_t>(length)));
  // The buffer came from OpenSSL, so OPENSSL_free releases it.
  OPENSSL_free(der);
}

CertificateFiles CertificateMaker::authority(const std::string& name) {
  const auto files = filesFor(name);
  // Self-signed through -x509, valid 30 days, and a critical CA allowed to sign certificates and
  // CRLs, so it can issue the others.
  run(joined({"req", "-x509"}, joined(kNewKey, {"-keyout", files.key.string(), "-out", files.pem.string(), "-days",
                                                "30", "-subj", "/CN=" + name, "-addext",
                                                "basicConstraints=critical,CA:TRUE", "-addext",
                                                "keyUsage=critical,keyCertSign,cRLSign"})));
  writeDER(files);
  return files;
}

CertificateFiles CertificateMaker::intermediate(const std::string& name, const CertificateFiles& issuer) {
  const auto files = filesFor(name);
  // As an authority, but signed with the issuer's key and given the next serial.
  run(joined({"req", "-x509"},
             joined(kNewKey, {"-keyout", files.key.string(), "-out", files.pem.string(), "-CA", issuer.pem.string(),
                              "-CAkey", issuer.key.string(), "-set_serial", std::to_string(++serial_), "-days", "30",
                              "-subj", "/CN=" + name, "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                              "keyUsage=critical,keyCertSign,cRLSign"})));
  writeDER(files);
  return files;
}

CertificateFiles CertificateMaker::server(const std::string& name, const CertificateFiles& issuer,
                                          const std::string& subjectAltName, int days, const KeyOptions& key) {
  auto files = filesFor(name);
  // Every server is a non-CA for server authentication; the subjectAltName is added only when
  // given, so a server without one names itself by its CN alone.
  std::vector<std::string> extensions{"basicConstraints=CA:FALSE", "extendedKeyUsage=serverAuth"};
  if (!subjectAltName.empty()) extensions.push_back("subjectAltName=" + subjectAltName);
  // Positive days take one `req` command that makes the key and the signed certificate; zero or
  // negative days take the two-step path.
  if (days > 0) {
    std::vector<std::string> arguments{"-keyout", files.key.string(), "-out", files.pem.string(),
                                       "-CA", issuer.pem.string(), "-CAkey", issuer.key.string(),
                                       "-set_serial", std::to_string(++serial_), "-days", std::to_string(days),
                                       "-subj", "/CN=" + name};
    // Each extension becomes its own -addext pair.
    for (const auto& extension : extensions) arguments.insert(arguments.end(), {"-addext", extension});
    run(joined({"req", "-x509"}, joined(keyArguments(key), arguments)));
  } else {
    // `req` refuses a negative validity; `x509 -req` signs one, ending before it begins.
    const auto request = files.pem.parent_path() / (name + ".csr");
    const auto extensionFile = files.pem.parent_path() / (name + ".ext");
    std::string lines;
    for (const auto& extension : extensions) lines += extension + "\n";
    // The same extensions reach `x509 -req` through a file, one per line.
    writeFile(extensionFile, lines);
    run(joined({"req", "-new"}, joined(keyArguments(key), {"-keyout", files.key.string(), "-out", request.string(),
                                                           "-subj", "/CN=" + name})));
    std::vector<std::string> signing{"x509", "-req", "-in", request.string(), "-CA", issuer.pem.string(),
                                     "-CAkey", issuer.key.string(), "-set_serial", std::to_string(++serial_),
                                     "-days", std::to_string(days), "-extfile", extensionFile.string(),
                                     "-out", files.pem.string()};
    // The digest is applied when the issuer signs, not to the request.
    if (!key.digest.empty()) signing.push_back("-" + key.digest);
    run(signing);
  }
  writeDER(files);
  // Only here does the chain differ from the PEM: this certificate first, then its direct
  // issuer's, with nothing above that issuer.
  files.chain = files.pem.parent_path() / (name + "-chain.pem");
  writeFile(files.chain, readFile(files.pem) + readFile(issuer.pem));
  return files;
}

template <typename Make>
const CertificateFiles& TestCertificates::once(const std::string& name, Make make) {
  // Looks the name up first, so `make` runs only on the first request and later calls return the
  // stored files.
  auto found = made_.find(name);
  // References into a std::map stay valid as entries are added, so callers may keep the one
  // returned.
  if (found == made_.end()) found = made_.emplace(name, make()).first;
  return found->second;
}

const CertificateFiles& TestCertificates::customAuthority() {
  // The cache key differs from the Common Name given to the tool.
  return once("custom-ca", [&] { return maker_.authority("Quorin Test CA"); });
}

const CertificateFiles& TestCertificates::otherAuthority() {
  return once("other-ca", [&] { return maker_.authority("Other Test CA"); });
}

const CertificateFiles& TestCertificates::systemAuthority() {
  return once("system-ca", [&] { return maker_.authority("Stand-in System Root"); });
}

const CertificateFiles& TestCertificates::goodServer() {
  // The nested once for the authority stores its own entry before this server's is stored.
  return once("good", [&] { return maker_.server("good", customAuthority(), "IP:127.0.0.1"); });
}

const CertificateFiles& TestCertificates::expiredServer() {
  // -1 days: valid until one day before it was made, made through the two-step path.
  return once("expired", [&] { return maker_.server("expired", customAuthority(), "IP:127.0.0.1", -1); });
}

const CertificateFiles& TestCertificates::otherHostServer() {
  // Names another address and a DNS name, neither of them 127.0.0.1.
  return once("other-host",
              [&] { return maker_.server("other-host", customAuthority(), "IP:127.0.0.2,DNS:other.example"); });
}

const CertificateFiles& TestCertificates::otherAuthorityServer() {
  return once("other-authority-server",
              [&] { return maker_.server("other-authority-server", otherAuthority(), "IP:127.0.0.1"); });
}

const CertificateFiles& TestCertificates::commonNameOnlyServer() {
  // No subjectAltName, so only CN=localhost names the host; the cache key matches that CN.
  return once("localhost", [&] { return maker_.server("localhost", customAuthority(), ""); });
}

const CertificateFiles& TestCertificates::systemServer() {
  return once("system-server", [&] { return maker_.server("system-server", systemAuthority(), "IP:127.0.0.1"); });
}

const CertificateFiles& TestCertificates::weakKeyServer() {
  // Seven days is passed only to reach the key argument.
  return once("weak-key", [&] { return maker_.server("weak-key", customAuthority(), "IP:127.0.0.1", 7, kWeakKey); });
}

const CertificateFiles& TestCertificates::sha1Server() {
  // The default EC key, but SHA-1 at signing.
  return once("sha1", [&] { return maker_.server("sha1", customAuthority(), "IP:127.0.0.1", 7, kSHA1); });
}

const CertificateFiles& TestCertificates::weakKeySystemServer() {
  // The same weak key, issued by the system authority instead.
  return once("weak-key-system",
              [&] { return maker_.server("weak-key-system", systemAuthority(), "IP:127.0.0.1", 7, kWeakKey); });
}

const CertificateFiles& TestCertificates::sha1SystemServer() {
  // The SHA-1 signature, issued by the system authority instead.
  return once("sha1-system", [&] { return maker_.server("sha1-system", systemAuthority(), "IP:127.0.0.1", 7, kSHA1); });
}

}  // namespace testsupport
