// The built quorin-host: a bundle fetches from real TLS servers on 127.0.0.1
// (OpenSSL's own among them, with weak certificates) with certificate
// authorities shipped in its application package.

#include <gtest/gtest.h>

#include "TrustFixture.h"
#include "testsupport/OpensslServer.h"
#include "testsupport/Process.h"
#include "testsupport/TlsServer.h"

namespace quorin::filetransfer {
namespace {

// Each test gets TrustFixture's certificate authorities and a package directory for the host
// executable to run.
class HostTransferEndToEnd : public TrustFixture {};

// Runs the host in its own process with a script bundle. Each attempt is awaited before the next
// one starts, so the output lines come in a fixed order and can be compared exactly.
TEST_F(HostTransferEndToEnd, TrustsThePackagesAuthorityAndFailsClosedOtherwise) {
  testsupport::TlsServer good("good", pki.goodServer().chain, pki.goodServer().key);
  testsupport::TlsServer expired("expired", pki.expiredServer().chain, pki.expiredServer().key);
  testsupport::TlsServer system("system", pki.systemServer().chain, pki.systemServer().key);
  // OpenSSL's own server with weak certificates: it answers GET only.
  testsupport::OpensslServer weakKey(pki.weakKeyServer(), pki.customAuthority());
  // The SHA-1 server is signed by the custom authority, so it is refused even with
  // "trustSystemCerts" true, because the evaluation's algorithm checks still apply.
  testsupport::OpensslServer sha1(pki.sha1Server(), pki.customAuthority());
  testsupport::OpensslServer weakKeySystem(pki.weakKeySystemServer(), pki.systemAuthority());
  testsupport::OpensslServer sha1System(pki.sha1SystemServer(), pki.systemAuthority());
  const auto withPassword = [](std::string url) { return url.insert(url.find("//") + 2, "user:s3cret@"); };
  // The raw string is closed and reopened around each server URL, which splices C++ values into
  // the script text.
  testsupport::writeFile(package / "main.jsbundle", R"(
    const attempt = (label, options, url) => host.transfer.fetch(options, "GET", url, {}, "").then(
        (response) => console.log(label, response.status, response.body.split("\n")[0]),
        (error) => console.log(label, "refused:", error.message));
    host.registerApp("main", async () => {
      await attempt("custom", {customCACerts: ["custom-pem"], pinnedHosts: ["127.0.0.1"]}, ")" +
                                                        good.url("/hello") + R"(");
      await attempt("expired", {customCACerts: ["custom"]}, ")" + withPassword(expired.url()) + R"(");
      await attempt("system only", {customCACerts: ["custom"], trustSystemCerts: false}, ")" + system.url() + R"(");
      await attempt("missing", {customCACerts: ["missing"]}, ")" + good.url() + R"(");
      await attempt("weak key", {customCACerts: ["custom"]}, ")" + weakKey.url() + R"(");
      await attempt("sha1", {customCACerts: ["custom"], trustSystemCerts: true}, ")" + sha1.url() + R"(");
      await attempt("weak key, system", {}, ")" + weakKeySystem.url() + R"(");
      await attempt("sha1, system", {customCACerts: ["custom"], pinnedHosts: ["elsewhere"]}, ")" +
                                                        sha1System.url() + R"(");
      await attempt("weak key, trusty", {trusty: true}, ")" + weakKey.url() + R"(");
      host.exit(0);
    });
  )");
  testsupport::ProcessOptions options;
  // Makes the system authority the child process's only system trust store, so "system" servers
  // pass the default check and fail a custom check that excludes the system's anchors.
  options.environment["SSL_CERT_FILE"] = pki.systemAuthority().pem.string();
  options.timeout = std::chrono::seconds(60);
  const auto result =
      testsupport::runProcess({testsupport::hostExecutable(), "--package", package.path().string()}, options);

  EXPECT_EQ(result.exitCode, 0) << result.err;
  // `cancelled` is the message for a challenge the custom check cancelled. `invalid` is the
  // message for the system check refusing a server under default handling, followed by that
  // check's reason.
  const std::string cancelled = ": cancelled: the server certificate of 127.0.0.1 was not accepted\n";
  const std::string invalid = ": The certificate for this server is invalid: “127.0.0.1” certificate is not trusted: ";
  // "weak key, system" has no certificate names, and "sha1, system" pins another host, so both
  // reach the system check and give its reasons. Every other refusal comes from the custom check.
  // "trusty" accepts even the weak key.
  EXPECT_EQ(result.out, "custom 200 good GET /hello \n"
                        "expired refused: host.transfer.fetch GET " + expired.url() + cancelled +
                        "system only refused: host.transfer.fetch GET " + system.url() + cancelled +
                        "missing refused: host.transfer.fetch GET " + good.url() + cancelled +
                        "weak key refused: host.transfer.fetch GET " + weakKey.url() + cancelled +
                        "sha1 refused: host.transfer.fetch GET " + sha1.url() + cancelled +
                        "weak key, system refused: host.transfer.fetch GET " + weakKeySystem.url() + invalid +
                        "EE certificate key too weak\n"
                        "sha1, system refused: host.transfer.fetch GET " + sha1System.url() + invalid +
                        "CA signature digest algorithm too weak\n"
                        "weak key, trusty 200 <HTML><BODY BGCOLOR=\"#ffffff\">\n");
  // The error for the expired server quotes the URL without the credentials, and no other output
  // may contain them either.
  EXPECT_EQ(result.out.find("s3cret"), std::string::npos);
  const std::string evaluationFailed =
      "[TransferBridge] Custom CA trust evaluation failed: Error Domain=SecTrustErrorDomain Code=";
  const std::string notTrusted = " \"“127.0.0.1” certificate is not trusted: ";
  // Searched anywhere in stderr rather than in order. The Code=19 line is checked only up to its
  // common prefix.
  const std::string logged[] = {
      evaluationFailed + "10" + notTrusted + "certificate has expired\"\n",
      evaluationFailed + "19" + notTrusted,
      evaluationFailed + "66" + notTrusted + "EE certificate key too weak\"\n",
      evaluationFailed + "68" + notTrusted + "CA signature digest algorithm too weak\"\n",
      "[TransferBridge] Could not load certificate 'missing' from bundle\n"
      "[TransferBridge] customCACerts: none of [\"missing\"] could be loaded from the app bundle\n",
  };
  for (const auto& line : logged) EXPECT_NE(result.err.find(line), std::string::npos) << line << "\n" << result.err;
}

}  // namespace
}  // namespace quorin::filetransfer
