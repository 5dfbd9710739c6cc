// Certificate resources of the application package and PEM decoding.

#include <gtest/gtest.h>

#include <openssl/x509.h>

#include "file-transfer/CertificateLoading.h"
#include "testsupport/Process.h"
#include "TrustFixture.h"

namespace quorin::filetransfer {
namespace {

// Gives the text's bytes as NSData, in the type that derDataFromPEM takes and returns, so the
// results can be compared directly.
foundation::NSData bytesOf(const std::string& text) {
  return foundation::NSData(text.begin(), text.end());
}

// Re-encodes the loaded certificate as DER so it can be compared byte for byte with the fixture's
// .der file. i2d_X509 allocates the buffer itself, so it is copied into the string and then
// released with OPENSSL_free.
std::string derOf(const security::SecCertificateRef& certificate) {
  unsigned char* der = nullptr;
  const int length = i2d_X509(certificate->x509(), &der);
  std::string bytes(reinterpret_cast<const char*>(der), static_cast<size_t>(length));
  OPENSSL_free(der);
  return bytes;
}

// TrustFixture supplies `pki` and the `package` directory, and files written into that directory
// are what loadCertificateFromBundle finds.
class CertificateLoading : public TrustFixture {};

TEST_F(CertificateLoading, PEMTextOfAnyTidinessDecodesToTheSameDER) {
  const std::string pem = testsupport::readFile(pki.customAuthority().pem);
  const std::string der = testsupport::readFile(pki.customAuthority().der);
  std::string crlf;
  // Turns every line feed into CR LF.
  for (char c : pem) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::string bare = pem;
  // Drops the BEGIN line and everything from the END marker on, leaving only Base64 lines, which
  // covers the case of a file with no BEGIN line at all.
  bare.erase(0, bare.find('\n') + 1);
  bare.erase(bare.find("-----END"));

  for (const std::string& text : {pem, crlf, untidyPEM(pem), pem + "\n\n\n", bare, "\t  " + pem}) {
    EXPECT_EQ(derDataFromPEM(bytesOf(text)), bytesOf(der)) << text;
  }
}

// Text outside the markers is ignored, as OpenSSL's own reader ignores it:
// what `openssl x509 -subject -issuer` prints, comments, a second block.
TEST_F(CertificateLoading, PEMTextAroundTheMarkersIsIgnored) {
  const std::string pem = testsupport::readFile(pki.customAuthority().pem);
  const std::string der = testsupport::readFile(pki.customAuthority().der);
  const auto printed = testsupport::runProcess(
      {"openssl", "x509", "-in", pki.customAuthority().pem.string(), "-subject", "-issuer"});
  ASSERT_EQ(printed.exitCode, 0) << printed.err;
  // Makes sure the printed text really leads with non-PEM lines, so that the case below does test
  // the skipping of text outside the markers.
  ASSERT_TRUE(printed.out.starts_with("subject=")) << printed.out;

  for (const std::string& text : {printed.out, "# the test authority\n" + pem + "# valid for a week\n",
                                  "caf\xE9 (Latin-1, outside)\n" + pem + "\xFF", pem + pem}) {
    EXPECT_EQ(derDataFromPEM(bytesOf(text)), bytesOf(der)) << text;
  }
}

TEST_F(CertificateLoading, PEMThatIsNotUTF8OrNotBase64DecodesToNothing) {
  const std::string pem = testsupport::readFile(pki.customAuthority().pem);
  // A Latin-1 "é" inside the body (appended: GCC 12 wrongly warns of
  // overlapping copies in std::string::insert at -O3).
  const auto at = pem.find('\n') + 5;
  // Puts the non-UTF-8 byte a few characters into the first Base64 line, between the markers,
  // where it must cause a rejection.
  const std::string latin1 = pem.substr(0, at).append("\xe9").append(pem, at);
  EXPECT_EQ(derDataFromPEM(bytesOf(latin1)), std::nullopt);
  // Five Base64 characters cannot decode to whole bytes, and in the next case padding is followed
  // by more data; both must give nothing rather than partial bytes.
  EXPECT_EQ(derDataFromPEM(bytesOf("-----BEGIN CERTIFICATE-----\nMIIBx\n-----END CERTIFICATE-----\n")), std::nullopt);
  EXPECT_EQ(derDataFromPEM(bytesOf("-----BEGIN CERTIFICATE-----\nQQ==QUJD\n-----END CERTIFICATE-----\n")),
            std::nullopt);
}

TEST_F(CertificateLoading, TriesCerThenDerThenPemAndLogsOnlyWhenAllFail) {
  const std::string custom = testsupport::readFile(pki.customAuthority().der);
  const std::string other = testsupport::readFile(pki.otherAuthority().der);
  ::testing::internal::CaptureStderr();
  // The fixture package gives "both" a .cer and a .pem holding different authorities, and gives
  // "fallback" a broken .cer and .der before a good .pem. The results show which file won in each
  // case.
  const auto both = loadCertificateFromBundle("both");
  const auto fallback = loadCertificateFromBundle("fallback");
  const auto pemOnly = loadCertificateFromBundle("custom-pem");
  const auto missing = loadCertificateFromBundle("missing");
  const std::string log = ::testing::internal::GetCapturedStderr();

  ASSERT_TRUE(both && fallback && pemOnly);
  EXPECT_EQ(derOf(both), custom);
  EXPECT_EQ(derOf(fallback), other);
  EXPECT_EQ(derOf(pemOnly), custom);
  EXPECT_FALSE(missing);
  // An exact comparison: it proves that the three successful loads logged nothing and that the
  // failed one logged exactly one line.
  EXPECT_EQ(log, "[TransferBridge] Could not load certificate 'missing' from bundle\n");
}

TEST_F(CertificateLoading, ReadsResourcesOfUpTo1MiBAndRefusesLargerOnes) {
  // The certificate followed by line breaks, to exactly 1 MiB and to one byte more.
  const std::string pem = testsupport::readFile(pki.customAuthority().pem);
  // Pads the file to exactly 1,048,576 bytes with line feeds, which the decoder ignores; a
  // 1,500-byte PEM, for example, gets 1,047,076 of them.
  const std::string atLimit = pem + std::string((1 << 20) - pem.size(), '\n');
  testsupport::writeFile(package / "at-limit.pem", atLimit);
  testsupport::writeFile(package / "over-limit.pem", atLimit + "\n");
  ::testing::internal::CaptureStderr();
  const auto loaded = loadCertificateFromBundle("at-limit");
  const auto refused = loadCertificateFromBundle("over-limit");
  const std::string log = ::testing::internal::GetCapturedStderr();

  ASSERT_TRUE(loaded);
  EXPECT_EQ(derOf(loaded), testsupport::readFile(pki.customAuthority().der));
  EXPECT_FALSE(refused);
  EXPECT_EQ(log, "[TransferBridge] Could not load certificate 'over-limit' from bundle\n");
}

TEST_F(CertificateLoading, ReadsTheFilesAgainOnEveryCall) {
  ASSERT_TRUE(loadCertificateFromBundle("custom"));
  // Removing the file after a successful load must make the next load fail, which shows nothing
  // was cached. It also shows that "custom" has no .der or .pem file to fall back on.
  std::filesystem::remove(package / "custom.cer");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(loadCertificateFromBundle("custom"));
  ::testing::internal::GetCapturedStderr();
}

}  // namespace
}  // namespace quorin::filetransfer
