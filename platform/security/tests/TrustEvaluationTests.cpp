// Certificates from DER and the evaluation of server trust against custom and
// system anchors, with certificates made by the openssl tool.

#include <gtest/gtest.h>

#include <cstdlib>

#include "security/SecTrust.h"
#include "testsupport/Certificates.h"
#include "testsupport/TempDir.h"

namespace {

using security::SecCertificateRef;
using testsupport::CertificateFiles;

// Copies the bytes as they are, zero bytes included, so DER read into a string survives.
std::vector<std::uint8_t> bytesOf(const std::string& text) {
  return {text.begin(), text.end()};
}

// Throws rather than answering null so a broken fixture fails the test at once.
SecCertificateRef certificate(const CertificateFiles& files) {
  auto made = security::SecCertificateCreateWithData(bytesOf(testsupport::readFile(files.der)));
  if (!made) throw std::runtime_error("no certificate in " + files.der.string());
  return made;
}

class TrustEvaluation : public ::testing::Test {
 protected:
  // Points the system store at the fixture's system authority; the anchor cache reloads whenever
  // this path changes.
  void SetUp() override { setenv("SSL_CERT_FILE", pki.systemAuthority().pem.c_str(), 1); }
  // Unset so later tests fall back to OpenSSL's default store.
  void TearDown() override { unsetenv("SSL_CERT_FILE"); }

  // Builds a two-certificate chain, leaf then issuer, under a server SSL policy; the default host
  // is an IP address, so the IP check applies.
  security::SecTrustRef trustFor(const CertificateFiles& server, const CertificateFiles& issuer,
                                 const std::string& host = "127.0.0.1") {
    security::SecTrustRef trust;
    EXPECT_EQ(security::SecTrustCreateWithCertificates({certificate(server), certificate(issuer)},
                                                       security::SecPolicyCreateSSL(true, host), &trust),
              security::errSecSuccess);
    return trust;
  }

  // Declared before pki so the folder exists when the certificates are written into it.
  testsupport::TempDir folder;
  testsupport::TestCertificates pki{folder.path()};
};

TEST_F(TrustEvaluation, CertificatesComeFromExactlyOneDERCertificate) {
  const std::string der = testsupport::readFile(pki.customAuthority().der);
  EXPECT_TRUE(security::SecCertificateCreateWithData(bytesOf(der)));
  // One trailing byte is refused even when it is a zero byte.
  EXPECT_FALSE(security::SecCertificateCreateWithData(bytesOf(der + '\0')));
  // A truncated certificate fails to decode.
  EXPECT_FALSE(security::SecCertificateCreateWithData(bytesOf(der.substr(0, der.size() - 1))));
  // PEM text is not DER.
  EXPECT_FALSE(security::SecCertificateCreateWithData(bytesOf(testsupport::readFile(pki.customAuthority().pem))));
  EXPECT_FALSE(security::SecCertificateCreateWithData(bytesOf("not a certificate at all")));
  // Empty input is refused before decoding.
  EXPECT_FALSE(security::SecCertificateCreateWithData({}));
}

TEST_F(TrustEvaluation, AnchorsDecideWhichChainsAreTrusted) {
  const auto custom = certificate(pki.customAuthority());
  struct Case {
    const char* what;
    const CertificateFiles& server;
    const CertificateFiles& issuer;
    std::optional<std::vector<SecCertificateRef>> anchors;
    std::optional<bool> anchorsOnly;
    bool trusted;
  };
  // Example: the implicitly-only case sets one custom anchor and no flag, so only the custom CA is
  // an anchor and the system chain fails.
  const std::vector<Case> cases{
      {"custom chain, system anchors", pki.goodServer(), pki.customAuthority(), std::nullopt, std::nullopt, false},
      {"system chain, system anchors", pki.systemServer(), pki.systemAuthority(), std::nullopt, std::nullopt, true},
      {"custom chain, custom anchor", pki.goodServer(), pki.customAuthority(), std::vector{custom}, std::nullopt, true},
      {"system chain, custom anchor only", pki.systemServer(), pki.systemAuthority(), std::vector{custom}, true, false},
      {"system chain, custom anchor implicitly only", pki.systemServer(), pki.systemAuthority(), std::vector{custom},
       std::nullopt, false},
      {"system chain, custom anchor and system", pki.systemServer(), pki.systemAuthority(), std::vector{custom}, false,
       true},
      {"custom chain, custom anchor and system", pki.goodServer(), pki.customAuthority(), std::vector{custom}, false,
       true},
      {"other authority, custom anchor", pki.otherAuthorityServer(), pki.otherAuthority(), std::vector{custom}, false,
       false},
      // Weak keys and SHA-1 signatures, whichever anchors decide.
      {"weak key, custom anchor", pki.weakKeyServer(), pki.customAuthority(), std::vector{custom}, std::nullopt, false},
      {"weak key, custom anchor and system", pki.weakKeyServer(), pki.customAuthority(), std::vector{custom}, false,
       false},
      {"SHA-1, custom anchor", pki.sha1Server(), pki.customAuthority(), std::vector{custom}, true, false},
      {"weak key, system anchors", pki.weakKeySystemServer(), pki.systemAuthority(), std::nullopt, std::nullopt,
       false},
      {"SHA-1, system anchors", pki.sha1SystemServer(), pki.systemAuthority(), std::nullopt, std::nullopt, false},
      {"SHA-1, custom anchor and system", pki.sha1SystemServer(), pki.systemAuthority(), std::vector{custom}, false,
       false},
  };
  for (const auto& c : cases) {
    // A fresh trust for each case keeps one case's anchors out of the next.
    auto trust = trustFor(c.server, c.issuer);
    if (c.anchors) security::SecTrustSetAnchorCertificates(*trust, *c.anchors);
    if (c.anchorsOnly) security::SecTrustSetAnchorCertificatesOnly(*trust, *c.anchorsOnly);
    std::optional<foundation::NSError> error;
    EXPECT_EQ(security::SecTrustEvaluateWithError(*trust, &error), c.trusted) << c.what;
    // Every failure must fill the error and every success must leave it empty.
    EXPECT_EQ(error.has_value(), !c.trusted) << c.what;
  }
}

TEST_F(TrustEvaluation, AnchorsNeverLoosenDatesOrTheHostName) {
  const auto custom = certificate(pki.customAuthority());
  struct Case {
    const CertificateFiles& server;
    std::string host;
    bool trusted;
    long code;
  };
  // Each case anchors the custom authority alone, so failures come from the leaf's dates or names
  // rather than from the anchor.
  const std::vector<Case> cases{
      {pki.expiredServer(), "127.0.0.1", false, 10},          // X509_V_ERR_CERT_HAS_EXPIRED
      {pki.otherHostServer(), "127.0.0.1", false, 64},        // X509_V_ERR_IP_ADDRESS_MISMATCH
      {pki.goodServer(), "127.0.0.2", false, 64},
      {pki.goodServer(), "localhost", false, 62},             // X509_V_ERR_HOSTNAME_MISMATCH
      {pki.commonNameOnlyServer(), "localhost", false, 62},   // names come from subjectAltName only
      {pki.otherHostServer(), "other.example", true, 0},
      {pki.otherHostServer(), "127.0.0.2", true, 0},
  };
  for (const auto& c : cases) {
    auto trust = trustFor(c.server, pki.customAuthority(), c.host);
    // Anchors are set after the policy; the host check must still apply.
    security::SecTrustSetAnchorCertificates(*trust, {custom});
    std::optional<foundation::NSError> error;
    EXPECT_EQ(security::SecTrustEvaluateWithError(*trust, &error), c.trusted) << c.server.pem << " " << c.host;
    if (c.trusted) continue;
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), security::kSecTrustErrorDomain);
    EXPECT_EQ(error->code(), c.code) << error->description();
    // The message names the host in quotes, as report builds it.
    EXPECT_NE(error->localizedDescription().find("“" + c.host + "”"), std::string::npos) << error->description();
  }
}

TEST_F(TrustEvaluation, AnyCertificateCanBeAnAnchor) {
  testsupport::CertificateMaker maker(folder.path());
  // An intermediate below the custom authority, made just for this test.
  const auto intermediate = maker.intermediate("Quorin Issuing CA", pki.customAuthority());
  const auto server = maker.server("issued", intermediate, "IP:127.0.0.1");
  auto trust = trustFor(server, intermediate);
  // Ends the chain at an intermediate that is not self-signed, which partial-chain verification
  // permits.
  security::SecTrustSetAnchorCertificates(*trust, {certificate(intermediate)});
  EXPECT_TRUE(security::SecTrustEvaluateWithError(*trust, nullptr));
}

TEST_F(TrustEvaluation, AMissingSystemStoreTrustsNothingByDefault) {
  // A path with no file yields no system anchors, so the chain reaches no anchor.
  setenv("SSL_CERT_FILE", (folder / "missing.pem").c_str(), 1);
  auto trust = trustFor(pki.systemServer(), pki.systemAuthority());
  std::optional<foundation::NSError> error;
  EXPECT_FALSE(security::SecTrustEvaluateWithError(*trust, &error));
  EXPECT_TRUE(error);
}

// Each refused creation must leave the out-parameter empty.
TEST_F(TrustEvaluation, ATrustNeedsACertificateAndAPolicy) {
  security::SecTrustRef trust;
  EXPECT_EQ(security::SecTrustCreateWithCertificates({}, security::SecPolicyCreateSSL(true, "h"), &trust),
            security::errSecParam);
  EXPECT_FALSE(trust);
  EXPECT_EQ(security::SecTrustCreateWithCertificates({certificate(pki.customAuthority())}, nullptr, &trust),
            security::errSecParam);
  EXPECT_FALSE(trust);
}

}  // namespace
