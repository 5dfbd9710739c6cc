// The transfer bridge against real TLS servers on 127.0.0.1: the server-trust
// challenge it raises, how each answer is carried out, its delegate queue and
// its cancellation. The challenge decision here is the test's own handler.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "testsupport/Certificates.h"
#include "testsupport/TempDir.h"
#include "testsupport/TlsServer.h"
#include "transfer/CurlExchange.h"
#include "transfer/TransferBridge.h"
#include "transfer/TransferRequest.h"

namespace {

using namespace std::chrono_literals;
using transfer::NSURLSessionAuthChallengeDisposition;
using Disposition = NSURLSessionAuthChallengeDisposition;

struct Outcome {
  std::string body;
  std::optional<transfer::NSHTTPURLResponse> response;
  std::optional<foundation::NSError> error;
};

transfer::NSURLRequest requestFor(const std::string& url, const std::string& method = "GET") {
  transfer::NSURLRequest request(*foundation::URL::URLWithString(url));
  request.HTTPMethod = method;
  return request;
}

std::future<Outcome> startFetch(transfer::TransferBridge& bridge, transfer::NSURLRequest request,
                                foundation::PropertyValue options = foundation::PropertyValue::object()) {
  auto promise = std::make_shared<std::promise<Outcome>>();
  auto future = promise->get_future();
  bridge.fetch(std::move(options), std::move(request),
               [promise](foundation::NSData body, std::optional<transfer::NSHTTPURLResponse> response,
                         std::optional<foundation::NSError> error) {
                 promise->set_value({std::string(body.begin(), body.end()), std::move(response), std::move(error)});
               });
  return future;
}

// What the test's handler saw of one challenge.
struct SeenChallenge {
  std::string host;
  std::string method;
  size_t chainLength = 0;
  foundation::PropertyValue options;
  std::thread::id thread;
};

class TransferBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SSL_CERT_FILE", pki.systemAuthority().pem.c_str(), 1); }
  void TearDown() override {
    transfer::TransferRequest::setChallengeHandler(nullptr);
    unsetenv("SSL_CERT_FILE");
  }

  // Installs a handler that answers every challenge the same way.
  void answerWith(Disposition disposition, bool withCredential) {
    transfer::TransferRequest::setChallengeHandler(
        [this, disposition, withCredential](const transfer::TransferRequest& request, transfer::NSURLSession&,
                                            const transfer::NSURLAuthenticationChallenge& challenge,
                                            const transfer::ChallengeCompletionHandler& completionHandler) {
          const auto& space = challenge.protectionSpace();
          {
            std::lock_guard lock(mutex);
            seen.push_back({space.host(), space.authenticationMethod(),
                            space.serverTrust() ? space.serverTrust()->certificates().size() : 0, request.options(),
                            std::this_thread::get_id()});
          }
          completionHandler(disposition,
                            withCredential ? transfer::NSURLCredential::credentialForTrust(space.serverTrust()) : nullptr);
        });
  }

  testsupport::TempDir folder;
  testsupport::TestCertificates pki{folder.path()};
  std::mutex mutex;
  std::vector<SeenChallenge> seen;
};

TEST_F(TransferBridgeTest, RaisesTheServerTrustChallengeOnTheDelegateQueue) {
  testsupport::TlsServer server("good", pki.goodServer().chain, pki.goodServer().key);
  answerWith(Disposition::UseCredential, true);
  transfer::TransferBridge bridge;
  const auto options = foundation::PropertyValue::parse(R"({"customCACerts": ["ca", 7], "trusty": 0})");
  const auto outcome = startFetch(bridge, requestFor(server.url("/path?q=1")), options).get();

  ASSERT_TRUE(outcome.response) << outcome.error->description();
  EXPECT_EQ(outcome.response->statusCode, 200);
  EXPECT_EQ(outcome.body, "good GET /path?q=1 ");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].host, "127.0.0.1");
  EXPECT_EQ(seen[0].method, transfer::NSURLAuthenticationMethodServerTrust);
  EXPECT_EQ(seen[0].chainLength, 2u);
  EXPECT_EQ(seen[0].options, options);
  EXPECT_NE(seen[0].thread, std::this_thread::get_id());
}

TEST_F(TransferBridgeTest, CarriesOutEachDisposition) {
  testsupport::TlsServer customServer("good", pki.goodServer().chain, pki.goodServer().key);
  testsupport::TlsServer systemServer("system", pki.systemServer().chain, pki.systemServer().key);
  testsupport::TlsServer expiredServer("expired", pki.expiredServer().chain, pki.expiredServer().key);
  struct Case {
    const char* what;
    Disposition disposition;
    bool withCredential;
    const testsupport::TlsServer& server;
    long errorCode;  // 0: accepted
  };
  const std::vector<Case> cases{
      {"use credential, custom chain", Disposition::UseCredential, true, customServer, 0},
      {"use credential, expired", Disposition::UseCredential, true, expiredServer, 0},
      {"use no credential, custom chain", Disposition::UseCredential, false, customServer,
       transfer::NSURLErrorServerCertificateUntrusted},
      {"default, system chain", Disposition::PerformDefaultHandling, false, systemServer, 0},
      {"default, custom chain", Disposition::PerformDefaultHandling, true, customServer,
       transfer::NSURLErrorServerCertificateUntrusted},
      {"cancel, system chain", Disposition::CancelAuthenticationChallenge, false, systemServer,
       transfer::NSURLErrorCancelled},
      {"reject protection space", Disposition::RejectProtectionSpace, false, systemServer,
       transfer::NSURLErrorCancelled},
  };
  transfer::TransferBridge bridge;
  for (const auto& c : cases) {
    answerWith(c.disposition, c.withCredential);
    const auto outcome = startFetch(bridge, requestFor(c.server.url())).get();
    if (c.errorCode == 0) {
      EXPECT_TRUE(outcome.response) << c.what << ": " << (outcome.error ? outcome.error->description() : "");
      continue;
    }
    EXPECT_FALSE(outcome.response) << c.what;
    ASSERT_TRUE(outcome.error) << c.what;
    EXPECT_EQ(outcome.error->code(), c.errorCode) << c.what << ": " << outcome.error->description();
  }
}

TEST_F(TransferBridgeTest, AHandlerThatNeverAnswersCancelsAndNoHandlerMeansDefaultHandling) {
  testsupport::TlsServer systemServer("system", pki.systemServer().chain, pki.systemServer().key);
  transfer::TransferBridge bridge;

  transfer::TransferRequest::setChallengeHandler(
      [](const transfer::TransferRequest&, transfer::NSURLSession&, const transfer::NSURLAuthenticationChallenge&,
         const transfer::ChallengeCompletionHandler&) {});
  auto outcome = startFetch(bridge, requestFor(systemServer.url())).get();
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->code(), transfer::NSURLErrorCancelled);

  transfer::TransferRequest::setChallengeHandler(nullptr);
  outcome = startFetch(bridge, requestFor(systemServer.url())).get();
  EXPECT_TRUE(outcome.response);
}

// The request line and the sorted header lines of a request head.
std::pair<std::string, std::vector<std::string>> linesOfHead(const std::string& head) {
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = head.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(head.substr(start, end - start));
  }
  if (lines.empty()) return {};
  std::sort(lines.begin() + 1, lines.end());
  return {lines.front(), {lines.begin() + 1, lines.end()}};
}

TEST_F(TransferBridgeTest, SendsTheMethodHeadersAndBodyAsGivenAndNothingMore) {
  testsupport::TlsServer server("good", pki.goodServer().chain, pki.goodServer().key);
  answerWith(Disposition::UseCredential, true);
  const std::string host = "Host: 127.0.0.1:" + std::to_string(server.port());
  struct Case {
    std::string method;
    std::optional<std::string> body;
    transfer::HTTPHeaderFields fields;
    std::vector<std::string> sentFields;  // beside Host and Accept
  };
  const std::vector<Case> cases{
      {"GET", "", {}, {}},
      {"GET", std::nullopt, {}, {}},
      {"DELETE", "", {}, {}},
      {"OPTIONS", std::nullopt, {{"X-Note", "a"}}, {"X-Note: a"}},
      {"POST", "", {}, {"Content-Length: 0"}},
      {"POST", std::nullopt, {}, {"Content-Length: 0"}},
      {"PATCH", "x=1", {}, {"Content-Length: 3"}},
      {"PUT", R"({"a":1})", {{"Content-Type", "application/json"}}, {"Content-Length: 7", "Content-Type: application/json"}},
      {"POST", "ü", {{"content-type", "text/plain"}}, {"Content-Length: 2", "content-type: text/plain"}},
      {"GET", "q", {}, {"Content-Length: 1"}},
      {"HEAD", std::nullopt, {}, {}},
  };
  transfer::TransferBridge bridge;
  for (size_t i = 0; i < cases.size(); ++i) {
    const auto& c = cases[i];
    const std::string target = "/" + std::to_string(i);
    auto request = requestFor(server.url(target), c.method);
    request.HTTPBody = c.body;
    request.allHTTPHeaderFields = c.fields;
    const auto outcome = startFetch(bridge, request).get();
    ASSERT_TRUE(outcome.response) << c.method << " " << target << ": " << outcome.error->description();
    EXPECT_EQ(outcome.response->statusCode, 200);
    EXPECT_EQ(outcome.body, c.method == "HEAD" ? "" : "good " + c.method + " " + target + " " + c.body.value_or(""));

    const auto heads = server.requestHeads();
    ASSERT_EQ(heads.size(), i + 1);
    auto expected = c.sentFields;
    expected.insert(expected.end(), {host, "Accept: */*"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(linesOfHead(heads[i]), std::make_pair(c.method + " " + target + " HTTP/1.1", expected)) << target;
  }
  EXPECT_EQ(startFetch(bridge, requestFor(server.url("/parts"))).get().response->allHeaderFields,
            (transfer::HTTPHeaderFields{{"Content-Type", "text/plain"}, {"X-Served-By", "good"}, {"X-Part", "a"},
                                        {"X-Part", "b"}, {"Content-Length", "16"}, {"Connection", "close"}}));
}

TEST_F(TransferBridgeTest, RunsAtMostTenRequestsAtOnce) {
  testsupport::TlsServer server("good", pki.goodServer().chain, pki.goodServer().key);
  std::atomic<int> deciding{0};
  std::atomic<int> mostAtOnce{0};
  transfer::TransferRequest::setChallengeHandler(
      [&](const transfer::TransferRequest&, transfer::NSURLSession&,
          const transfer::NSURLAuthenticationChallenge& challenge,
          const transfer::ChallengeCompletionHandler& completionHandler) {
        const int now = ++deciding;
        int seenMost = mostAtOnce.load();
        while (now > seenMost && !mostAtOnce.compare_exchange_weak(seenMost, now)) {
        }
        std::this_thread::sleep_for(100ms);
        --deciding;
        completionHandler(Disposition::UseCredential,
                          transfer::NSURLCredential::credentialForTrust(challenge.protectionSpace().serverTrust()));
      });
  transfer::TransferBridge bridge;
  std::vector<std::future<Outcome>> outcomes;
  // The URL is appended to: at -O3, GCC 12 wrongly warns that "/" + string
  // copies overlapping bytes.
  for (int i = 0; i < 14; ++i) outcomes.push_back(startFetch(bridge, requestFor(server.url().append(std::to_string(i)))));
  for (int i = 0; i < 14; ++i) {
    const auto outcome = outcomes[i].get();
    EXPECT_EQ(outcome.body, "good GET /" + std::to_string(i) + " ");
  }
  EXPECT_LE(mostAtOnce, 10);
  EXPECT_GE(mostAtOnce, 2);
}

TEST_F(TransferBridgeTest, InvalidatingCancelsRunningRequestsAndRefusesNewOnes) {
  const auto silent = testsupport::TlsServer::silent();
  answerWith(Disposition::PerformDefaultHandling, false);
  transfer::TransferBridge bridge;
  auto running = startFetch(bridge, requestFor(silent->url()));
  while (silent->connections() == 0) std::this_thread::sleep_for(5ms);
  bridge.invalidateAndCancel();
  ASSERT_EQ(running.wait_for(0s), std::future_status::ready);
  auto outcome = running.get();
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->code(), transfer::NSURLErrorCancelled);

  outcome = startFetch(bridge, requestFor(silent->url())).get();
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->code(), transfer::NSURLErrorCancelled);
}

TEST_F(TransferBridgeTest, AClosedPortIsAConnectionError) {
  int port = 0;
  {
    testsupport::TlsServer gone("gone", pki.goodServer().chain, pki.goodServer().key);
    port = gone.port();
  }
  transfer::TransferBridge bridge;
  const auto outcome = startFetch(bridge, requestFor("https://127.0.0.1:" + std::to_string(port) + "/")).get();
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->code(), transfer::NSURLErrorCannotConnectToHost) << outcome.error->description();
}

}  // namespace
