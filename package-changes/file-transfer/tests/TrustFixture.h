#pragma once

// The application package the transfer trust tests share: custom
// certificates made with the openssl tool, stored as "cer", "der" and "pem"
// resources (one PEM written the way hand-edited files look: carriage-return
// line ends, blanks and tabs in the body, trailing blank lines), some broken
// resources, and a stand-in system store holding only the stand-in root.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "foundation/NSBundle.h"
#include "testsupport/Certificates.h"
#include "testsupport/TempDir.h"

namespace quorin::filetransfer {

// The same PEM certificate as hand-edited files hold it: carriage-return
// line ends, a tab and a blank inside each Base64 line, trailing blank lines.
// (Built by appending: at -O3, GCC 12 wrongly warns that std::string::insert
// copies overlapping bytes.)
inline std::string untidyPEM(const std::string& cleanPEM) {
  std::string out;
  size_t start = 0;
  for (size_t end; (end = cleanPEM.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = cleanPEM.substr(start, end - start);
    if (!line.starts_with("-----") && line.size() > 20) {
      out.append(line, 0, 10).append("\t").append(line, 10, 10).append(" ").append(line, 20);
    } else {
      out += line;
    }
    out += '\r';
  }
  return out + "\r\r\t\r";
}

class TrustFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SSL_CERT_FILE", pki.systemAuthority().pem.c_str(), 1);
    const auto& custom = pki.customAuthority();
    const auto& other = pki.otherAuthority();
    testsupport::writeFile(package / "custom.cer", testsupport::readFile(custom.der));
    testsupport::writeFile(package / "custom-der.der", testsupport::readFile(custom.der));
    testsupport::writeFile(package / "custom-pem.pem", untidyPEM(testsupport::readFile(custom.pem)));
    testsupport::writeFile(package / "other.pem", testsupport::readFile(other.pem));
    // "both" has a good "cer" (the custom authority) and a "pem" of the other
    // one; "fallback" has a broken "cer" and "der" and a good "pem".
    testsupport::writeFile(package / "both.cer", testsupport::readFile(custom.der));
    testsupport::writeFile(package / "both.pem", testsupport::readFile(other.pem));
    testsupport::writeFile(package / "fallback.cer", "garbage");
    testsupport::writeFile(package / "fallback.der", testsupport::readFile(custom.pem));
    testsupport::writeFile(package / "fallback.pem", testsupport::readFile(other.pem));
    testsupport::writeFile(package / "garbage.der", std::string("\x30\x82\x01\x00garbage", 11));
    testsupport::writeFile(package / "notutf8.pem", "-----BEGIN CERTIFICATE-----\n\xff\xfe\n-----END CERTIFICATE-----\n");
    testsupport::writeFile(package / "notbase64.pem", "-----BEGIN CERTIFICATE-----\nMIIBx\n-----END CERTIFICATE-----\n");
    foundation::NSBundle::setMainBundlePath(package.path());
  }
  void TearDown() override { unsetenv("SSL_CERT_FILE"); }

  testsupport::TempDir folder;
  testsupport::TempDir package;
  testsupport::TestCertificates pki{folder.path()};
};

}  // namespace quorin::filetransfer
