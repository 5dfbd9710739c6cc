// host.transfer.fetch in the real JavaScript engine: arguments (read through
// the bundle's own code where it has some), the response the bundle sees,
// failures it sees, and a shutdown with a request running.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "js/Runtime.h"
#include "testsupport/Certificates.h"
#include "testsupport/JSEvaluation.h"
#include "testsupport/OpensslServer.h"
#include "testsupport/TempDir.h"
#include "testsupport/TlsServer.h"
#include "transfer/HostTransfer.h"
#include "transfer/TransferRequest.h"

namespace {

using namespace std::chrono_literals;

class HostTransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SSL_CERT_FILE", pki.systemAuthority().pem.c_str(), 1);
    // The test's decision: accept servers whose request says {"accept": true}.
    transfer::TransferRequest::setChallengeHandler(
        [](const transfer::TransferRequest& request, transfer::NSURLSession&,
           const transfer::NSURLAuthenticationChallenge& challenge,
           const transfer::ChallengeCompletionHandler& completionHandler) {
          if (foundation::boolValue(foundation::valueForKey(request.options(), "accept"))) {
            completionHandler(transfer::NSURLSessionAuthChallengeDisposition::UseCredential,
                              transfer::NSURLCredential::credentialForTrust(challenge.protectionSpace().serverTrust()));
          } else {
            completionHandler(transfer::NSURLSessionAuthChallengeDisposition::CancelAuthenticationChallenge, nullptr);
          }
        });
    runtime = std::make_unique<js::Runtime>();
    runtime->post([this](JSContextRef ctx) { transfer::installHostTransfer(*runtime, ctx, runtime->hostObject()); });
  }
  void TearDown() override {
    runtime.reset();
    transfer::TransferRequest::setChallengeHandler(nullptr);
    unsetenv("SSL_CERT_FILE");
  }

  // Runs `script`, whose promise result lands in globalThis.result, and
  // answers that result as JSON (the JSON text "rejected: <error>" for a
  // rejection), or what the script threw when it gave no promise.
  std::string settle(const std::string& script) {
    const auto started = testsupport::evaluate(*runtime, "globalThis.result = undefined; (" + script +
                                                             ").then(r => globalThis.result = r, e => globalThis.result = "
                                                             "'rejected: ' + e.name + ': ' + e.message);");
    if (started.starts_with("throws: ")) return started;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < deadline) {
      const auto result = testsupport::evaluate(*runtime, "globalThis.result");
      if (result != "undefined") return result;
      std::this_thread::sleep_for(5ms);
    }
    return "never settled";
  }

  testsupport::TempDir folder;
  testsupport::TestCertificates pki{folder.path()};
  std::unique_ptr<js::Runtime> runtime;
};

TEST_F(HostTransferTest, ResolvesWithStatusHeadersAndBodyText) {
  testsupport::TlsServer server("good", pki.goodServer().chain, pki.goodServer().key);
  const auto result = settle("host.transfer.fetch({accept: true}, 'POST', '" + server.url("/send") +
                             "', {'Content-Type': 'text/plain', 'X-Note': 'ü'}, 'Grüße')");
  EXPECT_EQ(result,
            R"({"status":200,"headers":{"Content-Type":"text/plain","X-Served-By":"good","X-Part":"a, b",)"
            R"("Content-Length":"23","Connection":"close"},"body":"good POST /send Grüße"})");
}

TEST_F(HostTransferTest, RejectsARefusedCertificateWithTheRequestInTheMessage) {
  testsupport::TlsServer server("good", pki.goodServer().chain, pki.goodServer().key);
  const auto result = settle("host.transfer.fetch({accept: false}, 'GET', '" + server.url() + "')");
  EXPECT_EQ(result, "\"rejected: Error: host.transfer.fetch GET " + server.url() +
                        ": cancelled: the server certificate of 127.0.0.1 was not accepted\"");
}

TEST_F(HostTransferTest, RejectsBadArgumentsWithATypeError) {
  struct Case {
    std::string call;
    std::string message;
  };
  const std::vector<Case> cases{
      {"([], 'GET', 'https://127.0.0.1/')", "options must be an object, got an array"},
      {"(Object.assign([], {length: 1e8}), 'GET', 'https://127.0.0.1/')", "options must be an object, got an array"},
      {"('trusty', 'GET', 'https://127.0.0.1/')", R"(options must be an object, got \"trusty\")"},
      {"((() => { const o = {}; o.self = o; return o; })(), 'GET', 'https://127.0.0.1/')",
       "options must be plain data (JSON), got an object"},
      {"({}, 7, 'https://127.0.0.1/')", "method must be a text, got 7"},
      {"({}, 'GET /x HTTP/1.1\\r\\n', 'https://127.0.0.1/')", "method must be an HTTP method token"},
      {"({}, 'GET', 'ftp://127.0.0.1/')", "url must be an absolute http or https URL with a host, got ftp://"},
      {"({}, 'GET', '/relative')", "url must be an absolute http or https URL with a host"},
      {"({}, 'GET')", "url must be a text, got undefined"},
      {"({}, 'GET', 'https://127.0.0.1/', {'X-A': 1})", R"(header \"X-A\" needs a token name and a text value)"},
      {"({}, 'GET', 'https://127.0.0.1/', {'Bad Name': 'v'})", R"(header \"Bad Name\" needs a token name)"},
      {"({}, 'GET', 'https://127.0.0.1/', {'X-A': 'v\\r\\nX-B: w'})", R"(header \"X-A\" holds a line break)"},
      {"({}, 'GET', 'https://127.0.0.1/', 'headers')", "headers must be an object of texts"},
      {"({}, 'POST', 'https://127.0.0.1/', {}, {a: 1})", "body must be a text, got an object"},
      // No host, or a zero byte in any text that goes on the wire.
      {"({}, 'GET', 'https:///127.0.0.1:9/')", "url must be an absolute http or https URL with a host, got https:///"},
      {"({}, 'GET', 'https://:9/')", "url must be an absolute http or https URL with a host, got https://:9/"},
      {"({}, 'GET', 'https://127.0.0.1:9/a\\u0000b')", "url must be an absolute http or https URL with a host"},
      {"({}, 'GE\\u0000T', 'https://127.0.0.1/')", "method must be an HTTP method token"},
      {"({}, 'GET', 'https://127.0.0.1/', {'X-A\\u0000': 'v'})", R"(header \"X-A)"},
      {"({}, 'GET', 'https://127.0.0.1/', {'X-A': 'v\\u0000w'})", R"(header \"X-A\" holds a line break or NUL)"},
      // A password never reaches a message.
      {"({}, 'GET', 'ftp://user:s3cret@127.0.0.1/')", "url must be an absolute http or https URL with a host, got ftp://127.0.0.1/"},
      {"({}, 'GET', 'https://user:s3cret@/')", "url must be an absolute http or https URL with a host, got https:///"},
  };
  for (const auto& c : cases) {
    const auto result = settle("host.transfer.fetch" + c.call);
    EXPECT_NE(result.find("rejected: TypeError: host.transfer.fetch: " + c.message), std::string::npos)
        << c.call << " -> " << result;
    EXPECT_EQ(result.find("s3cret"), std::string::npos) << result;
  }
}

TEST_F(HostTransferTest, ReadsTheHeadersThroughTheBundlesCodeAndRejectsWithWhatItThrows) {
  testsupport::TlsServer server("good", pki.goodServer().chain, pki.goodServer().key);
  struct Case {
    std::string headers;
    std::string result;
  };
  const std::vector<Case> cases{
      {"new Proxy({}, {ownKeys() { throw new RangeError('no keys'); }})", R"("rejected: RangeError: no keys")"},
      {"{get 'X-A'() { throw new SyntaxError('no value'); }}", R"("rejected: SyntaxError: no value")"},
      {"new Proxy({'X-A': 'a'}, {get() { throw new EvalError('no get'); }})", R"("rejected: EvalError: no get")"},
      {"new Proxy({}, {ownKeys: () => ['X-Listed'], get: () => 'yes',"
       " getOwnPropertyDescriptor: () => ({value: 'yes', enumerable: true, configurable: true})})",
       "200"},
      {"Object.create({'X-Inherited': 'no'}, {'X-Own': {value: 'yes', enumerable: true},"
       " 'X-Hidden': {value: 'no', enumerable: false}})",
       "200"},
  };
  for (const auto& c : cases) {
    const auto result = settle("host.transfer.fetch({accept: true}, 'GET', '" + server.url() + "', " + c.headers +
                               ").then(r => r.status)");
    EXPECT_EQ(result, c.result) << c.headers;
  }
  const auto heads = server.requestHeads();
  ASSERT_EQ(heads.size(), 2u);
  EXPECT_NE(heads[0].find("\r\nX-Listed: yes\r\n"), std::string::npos) << heads[0];
  EXPECT_NE(heads[1].find("\r\nX-Own: yes\r\n"), std::string::npos) << heads[1];
  EXPECT_EQ(heads[1].find("X-Inherited"), std::string::npos) << heads[1];
  EXPECT_EQ(heads[1].find("X-Hidden"), std::string::npos) << heads[1];
}

TEST_F(HostTransferTest, AGetWithAnEmptyBodyIsAnsweredByAServerThatTakesOnlyGet) {
  testsupport::OpensslServer server(pki.goodServer(), pki.customAuthority(), {"-www"});
  const auto result = settle("host.transfer.fetch({accept: true}, 'GET', '" + server.url() +
                             "', {}, '').then(r => r.status + ' ' + r.body.split('\\n')[0])");
  EXPECT_EQ(result, R"("200 <HTML><BODY BGCOLOR=\"#ffffff\">")");
}

TEST_F(HostTransferTest, ShuttingDownWithARequestRunningCancelsIt) {
  const auto silent = testsupport::TlsServer::silent();
  testsupport::evaluate(*runtime, "host.transfer.fetch({accept: true}, 'GET', '" + silent->url() +
                                      "').then(() => {}, () => {}); 1");
  while (silent->connections() == 0) std::this_thread::sleep_for(5ms);
  auto released = runtime->shutdown();
  EXPECT_EQ(released.wait_for(30s), std::future_status::ready);
}

}  // namespace
