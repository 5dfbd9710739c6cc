// Requests through the transfer bridge to real TLS servers on 127.0.0.1, with
// the package's trust decision installed as in the host: many requests with
// different options at once, each decided by its own options.

#include <gtest/gtest.h>

#include <future>

#include "TrustFixture.h"
#include "testsupport/TlsServer.h"
#include "transfer/CurlExchange.h"
#include "transfer/TransferBridge.h"

namespace quorin::filetransfer {
namespace {

// Each test gets TrustFixture's authorities and a package; the bridge's trust decision is the one
// the host installs.
class TransferTrustNetwork : public TrustFixture {};

TEST_F(TransferTrustNetwork, EachConcurrentRequestIsDecidedByItsOwnOptions) {
  // Keeps each server in a unique_ptr that lives until the test ends, because the cases hold plain
  // references to the servers.
  const auto serve = [](const std::string& name, const testsupport::CertificateFiles& files) {
    return std::make_unique<testsupport::TlsServer>(name, files.chain, files.key);
  };
  const auto good = serve("good", pki.goodServer());
  const auto expired = serve("expired", pki.expiredServer());
  const auto otherHost = serve("other-host", pki.otherHostServer());
  const auto system = serve("system", pki.systemServer());

  struct Case {
    const char* options;
    const testsupport::TlsServer& server;
    long errorCode;  // 0: answered by the server
  };
  // Notable cases: a pin on another host or a text "customCACerts" leads to default handling,
  // where the system check refuses the custom chain as untrusted but accepts the system server; an
  // array whose names cannot be loaded (["missing", 3]) cancels.
  const std::vector<Case> cases{
      {R"({"customCACerts": ["custom-pem"]})", *good, 0},
      {R"({"customCACerts": ["custom"], "pinnedHosts": ["127.0.0.1"]})", *good, 0},
      {R"({"customCACerts": ["custom"]})", *expired, transfer::NSURLErrorCancelled},
      {R"({"customCACerts": ["custom"], "trustSystemCerts": true})", *otherHost, transfer::NSURLErrorCancelled},
      {R"({"customCACerts": ["custom"], "trustSystemCerts": false})", *system, transfer::NSURLErrorCancelled},
      {R"({"customCACerts": ["custom"], "trustSystemCerts": true})", *system, 0},
      {R"({"customCACerts": ["custom"], "pinnedHosts": ["elsewhere"]})", *good,
       transfer::NSURLErrorServerCertificateUntrusted},
      {R"({"customCACerts": ["custom"], "pinnedHosts": ["elsewhere"]})", *system, 0},
      {R"({"customCACerts": ["missing", 3]})", *good, transfer::NSURLErrorCancelled},
      {R"({"customCACerts": "custom"})", *good, transfer::NSURLErrorServerCertificateUntrusted},
      {R"({"trusty": true})", *expired, 0},
      {R"({"trusty": true, "customCACerts": ["missing"]})", *otherHost, 0},
      {R"({})", *good, transfer::NSURLErrorServerCertificateUntrusted},
      {R"({})", *system, 0},
  };

  ::testing::internal::CaptureStderr();
  // Holds one future per case in case order, so results can be matched to cases however the
  // requests finish.
  std::vector<std::future<std::pair<std::string, long>>> outcomes;
  {
    // The bridge lives in an inner scope, so the log is read only after the bridge is destroyed.
    transfer::TransferBridge bridge;
    for (size_t i = 0; i < cases.size(); ++i) {
      // The promise is shared because the completion callback is copied into the bridge and may
      // run after this loop iteration ends.
      auto promise = std::make_shared<std::promise<std::pair<std::string, long>>>();
      outcomes.push_back(promise->get_future());
      // The URL is appended to: at -O3, GCC 12 wrongly warns that "/" + string
      // copies overlapping bytes.
      transfer::NSURLRequest request(*foundation::URL::URLWithString(cases[i].server.url().append(std::to_string(i))));
      // All requests are started before any result is awaited, so the challenges of requests with
      // different options are decided at the same time.
      bridge.fetch(foundation::PropertyValue::parse(cases[i].options), std::move(request),
                   [promise](foundation::NSData body, std::optional<transfer::NSHTTPURLResponse>,
                             std::optional<foundation::NSError> error) {
                     promise->set_value({std::string(body.begin(), body.end()), error ? error->code() : 0});
                   });
    }
    for (size_t i = 0; i < cases.size(); ++i) {
      // Waits on each future in turn; a request that never completes would block here.
      const auto [body, errorCode] = outcomes[i].get();
      EXPECT_EQ(errorCode, cases[i].errorCode) << i << " " << cases[i].options;
      if (cases[i].errorCode == 0) {
        EXPECT_TRUE(body.ends_with(" GET /" + std::to_string(i) + " ")) << body;
      }
    }
  }
  const std::string log = ::testing::internal::GetCapturedStderr();
  // Only checks that the two lines are present, because lines from concurrent requests may come in
  // any order.
  EXPECT_NE(log.find("[TransferBridge] Custom CA trust evaluation failed: "), std::string::npos) << log;
  EXPECT_NE(log.find(R"([TransferBridge] customCACerts: none of ["missing",3] could be loaded from the app bundle)"),
            std::string::npos)
      << log;
}

// A server for "localhost" that only the system's anchors vouch for: with
// "localhost" pinned, the custom check refuses it however the URL spells the
// host, where the system's check (letter case aside) would accept it.
TEST_F(TransferTrustNetwork, APinHoldsForEverySpellingOfItsHost) {
  testsupport::TempDir made;
  testsupport::CertificateMaker maker(made.path());
  // A certificate for "localhost" signed only by the system authority, made in a temporary
  // directory so the shared fixture stays unchanged.
  const auto files = maker.server("localhost-system", pki.systemAuthority(), "DNS:localhost");
  testsupport::TlsServer server("localhost-system", files.chain, files.key);
  const std::string port = std::to_string(server.port());
  struct Case {
    std::string host;
    const char* options;
    long errorCode;  // 0: answered by the server
  };
  // A cancellation means the custom check ran, so the host counted as pinned (or nothing was
  // pinned). Success means the host was unpinned and the system check accepted it.
  const std::vector<Case> cases{
      {"LOCALHOST", R"({"customCACerts": ["custom"]})", transfer::NSURLErrorCancelled},
      {"LOCALHOST", R"({"customCACerts": ["custom"], "pinnedHosts": ["localhost"]})", transfer::NSURLErrorCancelled},
      {"Localhost", R"({"customCACerts": ["custom"], "pinnedHosts": ["localhost"]})", transfer::NSURLErrorCancelled},
      {"localhost", R"({"customCACerts": ["custom"], "pinnedHosts": ["LocalHost"]})", transfer::NSURLErrorCancelled},
      // Not pinned: the system's check, which takes any letter case.
      {"LOCALHOST", R"({"customCACerts": ["custom"], "pinnedHosts": ["elsewhere"]})", 0},
  };
  ::testing::internal::CaptureStderr();
  transfer::TransferBridge bridge;
  for (const auto& c : cases) {
    // The promise is captured by reference; the wait at the end of the same iteration keeps it
    // alive until the callback has run.
    std::promise<long> outcome;
    bridge.fetch(foundation::PropertyValue::parse(c.options),
                 transfer::NSURLRequest(*foundation::URL::URLWithString("https://" + c.host + ":" + port + "/")),
                 [&outcome](foundation::NSData, std::optional<transfer::NSHTTPURLResponse>,
                            std::optional<foundation::NSError> error) { outcome.set_value(error ? error->code() : 0); });
    // One request at a time, so each result belongs to its case.
    EXPECT_EQ(outcome.get_future().get(), c.errorCode) << c.host << " " << c.options;
  }
  ::testing::internal::GetCapturedStderr();
}

}  // namespace
}  // namespace quorin::filetransfer
