#pragma once

// Certificates for tests, made with the openssl command-line tool inside a
// folder of the test (EC P-256 keys, so they are quick to make, unless a test
// asks for a weak key or digest). Each one is
// written as "<name>.pem", "<name>.der" and "<name>.key" (its private key); a
// server's "<name>-chain.pem" holds its certificate followed by its issuer's.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

struct CertificateFiles {
  std::filesystem::path pem;
  std::filesystem::path der;
  std::filesystem::path key;
  std::filesystem::path chain;  // what a server presents; the certificate alone for an authority
};

// How a server certificate's key and signature are made.
struct KeyOptions {
  // The key options of `openssl req`: an EC P-256 key, or for example
  // {"-newkey", "rsa:1024"}.
  std::vector<std::string> newKey{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1"};
  // The digest the issuer signs with, as the tool names it ("sha1"); empty
  // for the tool's default (SHA-256).
  std::string digest;
};

class CertificateMaker {
 public:
  explicit CertificateMaker(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // A self-signed certificate authority.
  CertificateFiles authority(const std::string& name);
  // A certificate authority issued by another one.
  CertificateFiles intermediate(const std::string& name, const CertificateFiles& issuer);
  // A TLS server certificate with the Common Name `name`, issued by `issuer`
  // for `subjectAltName` (for example "IP:127.0.0.1"; empty for none), valid
  // from now for `days` days; a negative count makes one that expired that
  // many days ago.
  CertificateFiles server(const std::string& name, const CertificateFiles& issuer, const std::string& subjectAltName,
                          int days = 7, const KeyOptions& key = {});

 private:
  CertificateFiles filesFor(const std::string& name) const;
  void run(const std::vector<std::string>& arguments);
  void writeDER(const CertificateFiles& files);

  std::filesystem::path folder_;
  int serial_ = 1000;
};

// The certificates the transfer tests share, each made the first time it is
// asked for: a custom certificate authority (the kind an application ships),
// a stand-in for a system root, and servers for 127.0.0.1.
class TestCertificates {
 public:
  explicit TestCertificates(std::filesystem::path folder) : maker_(std::move(folder)) {}

  const CertificateFiles& customAuthority();   // "Quorin Test CA"
  const CertificateFiles& otherAuthority();    // a second custom authority
  const CertificateFiles& systemAuthority();   // "Stand-in System Root"
  const CertificateFiles& goodServer();        // custom authority, IP:127.0.0.1
  const CertificateFiles& expiredServer();     // custom authority, IP:127.0.0.1, expired
  const CertificateFiles& otherHostServer();   // custom authority, IP:127.0.0.2 and DNS:other.example
  const CertificateFiles& otherAuthorityServer();  // other authority, IP:127.0.0.1
  const CertificateFiles& commonNameOnlyServer();  // custom authority, CN=localhost, no subjectAltName
  const CertificateFiles& systemServer();      // system root, IP:127.0.0.1
  // Servers for 127.0.0.1 that are weak in one way each.
  const CertificateFiles& weakKeyServer();     // custom authority, a 1024-bit RSA key
  const CertificateFiles& sha1Server();        // custom authority, signed with SHA-1
  const CertificateFiles& weakKeySystemServer();  // system root, a 1024-bit RSA key
  const CertificateFiles& sha1SystemServer();     // system root, signed with SHA-1

 private:
  template <typename Make>
  const CertificateFiles& once(const std::string& name, Make make);

  CertificateMaker maker_;
  std::map<std::string, CertificateFiles> made_;
};

}  // namespace testsupport
