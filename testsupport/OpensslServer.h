#pragma once

// OpenSSL's own test server, `openssl s_server`, on 127.0.0.1: a reference
// server that no code of this project wrote.
//
// The server listens on a free port from construction until destruction,
// which ends the tool and waits for it. It presents the certificate with its
// issuer and runs at OpenSSL's security level 0, so that it can serve weak
// certificates: whether one is accepted is for the client to decide. With the
// option "-www" it answers a GET request with status 200 and a status page
// and answers no other method.

#include <sys/types.h>

#include <string>
#include <vector>

#include "testsupport/Certificates.h"
#include "testsupport/TempDir.h"

namespace testsupport {

class OpensslServer {
 public:
  // Throws when the tool does not start listening within ten seconds.
  OpensslServer(const CertificateFiles& server, const CertificateFiles& issuer,
                const std::vector<std::string>& options = {"-www"});
  ~OpensslServer();

  OpensslServer(const OpensslServer&) = delete;
  OpensslServer& operator=(const OpensslServer&) = delete;

  int port() const { return port_; }
  std::string url(const std::string& target = "/") const;

 private:
  void stop();

  TempDir folder_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace testsupport
