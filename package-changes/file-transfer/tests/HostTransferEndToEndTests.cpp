// The built quorin-host: a bundle fetches from real TLS servers on 127.0.0.1
// with certificate authorities shipped in its application package.

#include <gtest/gtest.h>

#include "TrustFixture.h"
#include "testsupport/Process.h"
#include "testsupport/TlsServer.h"

namespace quorin::file_transfer {
namespace {

class HostTransferEndToEnd : public testing::TrustFixture {};

TEST_F(HostTransferEndToEnd, TrustsThePackagesAuthorityAndFailsClosedOtherwise) {
  testsupport::TlsServer good("good", pki.goodServer().chain, pki.goodServer().key);
  testsupport::TlsServer expired("expired", pki.expiredServer().chain, pki.expiredServer().key);
  testsupport::TlsServer system("system", pki.systemServer().chain, pki.systemServer().key);
  testsupport::writeFile(package / "main.jsbundle", R"(
    const attempt = (label, options, url) => host.transfer.fetch(options, "GET", url).then(
        (response) => console.log(label, response.status, response.body),
        (error) => console.log(label, "refused:", error.message));
    host.registerApp("main", async () => {
      await attempt("custom", {customCACerts: ["custom-pem"], pinnedHosts: ["127.0.0.1"]}, ")" +
                                                        good.url("/hello") + R"(");
      await attempt("expired", {customCACerts: ["custom"]}, ")" + expired.url() + R"(");
      await attempt("system only", {customCACerts: ["custom"], trustSystemCerts: false}, ")" + system.url() + R"(");
      await attempt("missing", {customCACerts: ["missing"]}, ")" + good.url() + R"(");
      host.exit(0);
    });
  )");
  testsupport::ProcessOptions options;
  options.environment["SSL_CERT_FILE"] = pki.systemAuthority().pem.string();
  options.timeout = std::chrono::seconds(60);
  const auto result =
      testsupport::runProcess({testsupport::hostExecutable(), "--package", package.path().string()}, options);

  EXPECT_EQ(result.exitCode, 0) << result.err;
  const std::string cancelled = ": cancelled: the server certificate of 127.0.0.1 was not accepted\n";
  EXPECT_EQ(result.out, "custom 200 good GET /hello \n"
                        "expired refused: host.transfer.fetch GET " + expired.url() + cancelled +
                        "system only refused: host.transfer.fetch GET " + system.url() + cancelled +
                        "missing refused: host.transfer.fetch GET " + good.url() + cancelled);
  EXPECT_NE(result.err.find("[TransferBridge] Custom CA trust evaluation failed: Error Domain=SecTrustErrorDomain "
                            "Code=10 \"“127.0.0.1” certificate is not trusted: certificate has expired\"\n"),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("[TransferBridge] Custom CA trust evaluation failed: Error Domain=SecTrustErrorDomain "
                            "Code=19 "),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("[TransferBridge] Could not load certificate 'missing' from bundle\n"
                            "[TransferBridge] customCACerts: none of [\"missing\"] could be loaded from the app bundle\n"),
            std::string::npos)
      << result.err;
}

}  // namespace
}  // namespace quorin::file_transfer
