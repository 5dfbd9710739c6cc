// host.transfer.fetch in the real JavaScript engine: arguments (read through
// the bundle's own code where it has some), the response the bundle sees,
// failures it sees, and a shutdown with a request running.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <sstream>
#include <thread>

#include "js/Runtime.h"
#include "js/UTF8.h"
#include "js/Values.h"
#include "testsupport/Certificates.h"
#include "testsupport/HttpServer.h"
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
  const std::string bad = "url must be an absolute http or https URL with a host, got ";
  const std::vector<Case> cases{
      {"([], 'GET', 'https://127.0.0.1/')", "options must be an object, got an array"},
      {"(Object.assign([], {length: 1e8}), 'GET', 'https://127.0.0.1/')", "options must be an object, got an array"},
      {"(new Proxy(['a'], {}), 'GET', 'https://127.0.0.1/')", "options must be an object, got an array"},
      {"({pinnedHosts: 'h'.repeat(1e6)}, 'GET', 'https://127.0.0.1/')",
       R"(options.pinnedHosts must be a list of texts, got \"hhhhhhhhhh)"},
      {"('trusty', 'GET', 'https://127.0.0.1/')", R"(options must be an object, got \"trusty\")"},
      {"((() => { const o = {}; o.self = o; return o; })(), 'GET', 'https://127.0.0.1/')",
       "options must be plain data (JSON), got an object"},
      // Trust options written wrong fail closed, before any connection, and
      // a sparse list of any length is refused at its first hole.
      {"({customCACerts: 'name'}, 'GET', 'https://127.0.0.1/')",
       R"(options.customCACerts must be a list of texts, got \"name\")"},
      {"({customCACerts: ['a', 7]}, 'GET', 'https://127.0.0.1/')",
       "options.customCACerts must be a list of texts, got 7 at index 1"},
      {"({customCACerts: Object.assign([], {length: 2 ** 32 - 1})}, 'GET', 'https://127.0.0.1/')",
       "options must be plain data (JSON), got undefined at options.customCACerts[0]"},
      {"({customCACerts: ['a'], pinnedHosts: null}, 'GET', 'https://127.0.0.1/')",
       "options.pinnedHosts must be a list of texts, got null"},
      {"({pinnedHosts: {0: 'a', length: 1}}, 'GET', 'https://127.0.0.1/')",
       "options.pinnedHosts must be a list of texts, got an object"},
      {"({pinnedHosts: Object.assign(['a'], {length: 2 ** 32 - 1})}, 'GET', 'https://127.0.0.1/')",
       "options must be plain data (JSON), got undefined at options.pinnedHosts[1]"},
      // Any option is read in bounded time: a hole is no data.
      {"({other: {list: Object.assign([], {length: 2 ** 32 - 1})}}, 'GET', 'https://127.0.0.1/')",
       "options must be plain data (JSON), got undefined at options.other.list[0]"},
      {"({trusty: [Symbol()]}, 'GET', 'https://127.0.0.1/')",
       "options must be plain data (JSON), got a symbol at options.trusty[0]"},
      {"({}, 7, 'https://127.0.0.1/')", "method must be a text, got 7"},
      {"({}, 'GET /x HTTP/1.1\\r\\n', 'https://127.0.0.1/')", "method must be an HTTP method token"},
      {"({}, 'GET', 'ftp://127.0.0.1/')", "url must be an absolute http or https URL with a host, got ftp://"},
      {"({}, 'GET', '/relative')", "url must be an absolute http or https URL with a host"},
      {"({}, 'GET')", "url must be a text, got undefined"},
      {"({}, 'GET', 'https://127.0.0.1/', {'X-A': 1})", R"(header \"X-A\" needs a token name and a text value)"},
      {"({}, 'GET', 'https://127.0.0.1/', {'Bad Name': 'v'})", R"(header \"Bad Name\" needs a token name)"},
      {"({}, 'GET', 'https://127.0.0.1/', {'X-A': 'v\\r\\nX-B: w'})", R"(header \"X-A\" holds a control character)"},
      {"({}, 'GET', 'https://127.0.0.1/', 'headers')", "headers must be an object of texts"},
      {"({}, 'POST', 'https://127.0.0.1/', {}, {a: 1})", "body must be a text, got an object"},
      // No host, or a zero byte in any text that goes on the wire.
      {"({}, 'GET', 'https:///127.0.0.1:9/')", "url must be an absolute http or https URL with a host, got https:///"},
      {"({}, 'GET', 'https://:9/')", "url must be an absolute http or https URL with a host, got https://:9/"},
      {"({}, 'GET', 'https://127.0.0.1:9/a\\u0000b')", "url must be an absolute http or https URL with a host"},
      {"({}, 'GE\\u0000T', 'https://127.0.0.1/')", "method must be an HTTP method token"},
      {"({}, 'GET', 'https://127.0.0.1/', {'X-A\\u0000': 'v'})", R"(header \"X-A)"},
      {"({}, 'GET', 'https://127.0.0.1/', {'X-A': 'v\\u0000w'})", R"(header \"X-A\" holds a control character)"},
      // A password never reaches a message.
      {"({}, 'GET', 'ftp://user:s3cret@127.0.0.1/')", "url must be an absolute http or https URL with a host, got ftp://127.0.0.1/"},
      {"({}, 'GET', 'https://user:s3cret@/')", "url must be an absolute http or https URL with a host, got https:///"},
      // Nor of a text that does not parse as a URL, or parses as another
      // kind: a space, a line break, two "@", a zero byte, a raw non-ASCII
      // character, no scheme.
      {"({}, 'GET', 'http://user:s3cret@127.0.0.1:9/a b')", bad + "http://127.0.0.1:9/a b"},
      {"({}, 'GET', 'http://user:s3cret@127.0.0.1:9/\\r\\nX: y')", bad + "http://127.0.0.1:9/\\r\\nX: y"},
      {"({}, 'GET', 'http://user:s3cret@evil@127.0.0.1:9/')", bad + "http://127.0.0.1:9/\""},
      {"({}, 'GET', 'http://user:s3cret@127.0.0.1:9/\\u0000')", bad + "http://127.0.0.1:9/"},
      {"({}, 'GET', 'http://user:s3c ret@127.0.0.1:9/é')", bad + "http://127.0.0.1:9/é"},
      {"({}, 'GET', 'user:s3cret@127.0.0.1')", bad + "127.0.0.1\""},
  };
  for (const auto& c : cases) {
    const auto result = settle("host.transfer.fetch" + c.call);
    EXPECT_NE(result.find("rejected: TypeError: host.transfer.fetch: " + c.message), std::string::npos)
        << c.call << " -> " << result;
    EXPECT_EQ(result.find("s3cret"), std::string::npos) << result;
    EXPECT_LT(result.size(), 400u) << "a message repeats a value in bounded size";
  }
}

// The options reach the request as JSON would carry them.
TEST_F(HostTransferTest, TheOptionsReachTheRequestAsPlainData) {
  testsupport::TlsServer server("good", pki.goodServer().chain, pki.goodServer().key);
  std::promise<foundation::PropertyValue> seen;
  transfer::TransferRequest::setChallengeHandler(
      [&seen](const transfer::TransferRequest& request, transfer::NSURLSession&,
              const transfer::NSURLAuthenticationChallenge& challenge,
              const transfer::ChallengeCompletionHandler& completionHandler) {
        seen.set_value(request.options());
        completionHandler(transfer::NSURLSessionAuthChallengeDisposition::UseCredential,
                          transfer::NSURLCredential::credentialForTrust(challenge.protectionSpace().serverTrust()));
      });
  EXPECT_EQ(settle("host.transfer.fetch({list: [1, -2, 'x', null, true, {b: 2.5, c: undefined}, [[]]], n: NaN,"
                   " u: undefined, f() {}, get g() { return 'got'; }, customCACerts: [], pinnedHosts: ['h']}, 'GET', '" +
                   server.url() + "').then(r => r.status)"),
            "200");
  EXPECT_EQ(seen.get_future().get(),
            foundation::PropertyValue::parse(R"({"list": [1, -2, "x", null, true, {"b": 2.5}, [[]]], "n": null,)"
                                             R"( "g": "got", "customCACerts": [], "pinnedHosts": ["h"]})"));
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

// The lines of a request's head after its request line.
std::vector<std::string> fieldLines(const std::string& request) {
  std::vector<std::string> lines;
  const auto headEnd = request.find("\r\n\r\n");
  for (size_t start = request.find("\r\n") + 2, end; start < headEnd; start = end + 2) {
    end = request.find("\r\n", start);
    lines.push_back(request.substr(start, end - start));
  }
  return lines;
}

TEST_F(HostTransferTest, HeaderFieldsGoOutAsTheBundleGaveThemAndComeInAsTheServerSentThem) {
  struct Case {
    std::string call;                  // method, headers and body given to fetch
    std::string answerFields;          // the server's header lines
    std::vector<std::string> sent;     // lines the request must hold; none when nothing may go out
    std::vector<std::string> notSent;  // lines it must not hold
    std::string received;              // what the bundle gets
  };
  const std::string ok = R"("Content-Length":"2","Connection":"close"})";
  const std::string refused = R"("rejected: TypeError: host.transfer.fetch: header \")";
  const std::vector<Case> cases{
      // An empty value is an empty field, also in place of a field curl adds.
      {"'GET', {'X-Empty': ''}", "", {"X-Empty:"}, {}, "[true,{" + ok + "]"},
      {"'GET', {'Accept': ''}", "", {"Accept:"}, {"Accept: */*"}, "[true,{" + ok + "]"},
      // So is a value of only blanks, which curl alone would leave out.
      {"'GET', {'X-Space': ' '}", "", {"X-Space:"}, {}, "[true,{" + ok + "]"},
      {"'GET', {'X-Tab': '\\t'}", "", {"X-Tab:"}, {}, "[true,{" + ok + "]"},
      {"'GET', {'Accept': ' \\t '}", "", {"Accept:"}, {"Accept: */*"}, "[true,{" + ok + "]"},
      {"'GET', {'X-Tab': 'a\\tb'}", "", {"X-Tab: a\tb"}, {}, "[true,{" + ok + "]"},
      // The transport states the framing itself.
      {"'POST', {'Content-Length': '2'}, 'abcdef'", "", {}, {}, refused + R"(Content-Length\" is the transport's own)"},
      {"'POST', {'transfer-encoding': 'chunked'}, 'abcdef'", "", {}, {}, refused + "transfer-encoding"},
      // Control characters other than the tab never go out.
      {"'GET', {'X-A': 'a\\x01b'}", "", {}, {}, refused + R"(X-A\" holds a control character)"},
      {"'GET', {'X-A': 'a\\x7fb'}", "", {}, {}, refused + R"(X-A\" holds a control character)"},
      {"'GET', {'X-A': 'a\\vb'}", "", {}, {}, refused + R"(X-A\" holds a control character)"},
      // Every name the server sends is a field, `__proto__` too, of an
      // object with the ordinary prototype.
      {"'GET', {}", "__proto__: x\r\n", {"Accept: */*"}, {}, R"([true,{"__proto__":"x",)" + ok + "]"},
      // A folded line continues its field; it forges none.
      {"'GET', {}", "X-A: one\r\n Set-Cookie: two\r\n", {}, {}, R"([true,{"X-A":"one Set-Cookie: two",)" + ok + "]"},
      {"'GET', {}", "X-A:\r\n\t two\r\n", {}, {}, R"([true,{"X-A":"two",)" + ok + "]"},
      {"'GET', {}", " X-A: one\r\n", {}, {}, R"("rejected: Error: host.transfer.fetch GET URL: )"},
      // Header values are bytes: well-formed UTF-8 reads as its characters,
      // every other byte as the character of its number (Latin-1 kept).
      {"'GET', {}", "X-Bytes: caf\xE9 \xC3\xA9 \xC3 \xED\xA0\x80 \xF0\x9F\x98\x80\r\n", {}, {},
       "[true,{\"X-Bytes\":\"caf\u00E9 \u00E9 \u00C3 \u00ED\u00A0\u0080 \U0001F600\","},
      // A bare CR inside a value is a space.
      {"'GET', {}", "X-A: one\rtwo\r\n", {}, {}, R"([true,{"X-A":"one two",)" + ok + "]"},
      {"'GET', {}", "X-Large: " + std::string(1 << 20, 'a') + "\r\n", {}, {},
       R"("rejected: Error: host.transfer.fetch GET URL: the response's header fields are too large)"},
  };
  testsupport::HttpServer server([&](const std::string& request, const testsupport::HttpServer::Connection& client) {
    const size_t number = std::stoul(request.substr(request.find(" /") + 2));
    client.write("HTTP/1.1 200 OK\r\n" + cases.at(number).answerFields +
                 "Content-Length: 2\r\nConnection: close\r\n\r\nok");
  });
  for (size_t i = 0; i < cases.size(); ++i) {
    const auto& c = cases[i];
    const std::string url = server.url("/" + std::to_string(i));
    std::string expected = c.received;
    if (const auto at = expected.find(" URL:"); at != std::string::npos) expected.replace(at + 1, 3, url);
    const auto result = settle("host.transfer.fetch({}, " + c.call.substr(0, c.call.find(',')) + ", '" + url + "'" +
                               c.call.substr(c.call.find(',')) +
                               ").then(r => [Object.getPrototypeOf(r.headers) === Object.prototype, r.headers])");
    EXPECT_TRUE(result.starts_with(expected)) << i << ": " << c.call << " -> " << result.substr(0, 300);

    const auto requests = server.requests();
    const auto request = std::find_if(requests.begin(), requests.end(), [&](const std::string& r) {
      return r.find(" /" + std::to_string(i) + " HTTP/1.1\r\n") != std::string::npos;
    });
    if (c.sent.empty() && result.starts_with("\"rejected: TypeError")) {
      EXPECT_EQ(request, requests.end()) << i << ": nothing may go out";
      continue;
    }
    ASSERT_NE(request, requests.end()) << i;
    const auto lines = fieldLines(*request);
    for (const auto& line : c.sent) EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << i << ": " << line;
    for (const auto& line : c.notSent) EXPECT_EQ(std::find(lines.begin(), lines.end(), line), lines.end()) << i << ": " << line;
  }
}

TEST_F(HostTransferTest, ABodyLongerThanTheEngineHoldsIsRefusedAtOnceAndTheHostGoesOn) {
  // The server states the length and then sends nothing: the refusal cannot
  // wait for the body.
  testsupport::HttpServer server([](const std::string& request, const testsupport::HttpServer::Connection& client) {
    if (request.starts_with("GET /huge ")) {
      client.write("HTTP/1.1 200 OK\r\nContent-Length: 3000000000\r\n\r\n");
      client.clientGone();
    } else {
      client.write("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nsmall");
    }
  });
  EXPECT_EQ(settle("host.transfer.fetch({}, 'GET', '" + server.url("/huge") + "')"),
            "\"rejected: Error: host.transfer.fetch GET " + server.url("/huge") +
                ": the response body of 3000000000 bytes is longer than the limit of 2147483647 bytes (the longest "
                "text a response can become)\"");
  EXPECT_EQ(settle("host.transfer.fetch({}, 'GET', '" + server.url("/small") + "').then(r => r.body)"), "\"small\"");
}

TEST_F(HostTransferTest, ABodyOfManyPiecesArrivesAsTheTextOfAllItsBytes) {
  // Characters of every width, ill-formed sequences and zero bytes, at every
  // offset against the pieces the body is taken in (the pattern's length is
  // odd), after a long stretch of ASCII.
  const std::string pattern = std::string("ab\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 11) + '\0' +
                              "\xF0\x9F\x98" "c\xED\xA0\x80\xC0\xAF\x80" "d\xE1\x80";
  std::string body(700 << 10, 'a');
  while (body.size() < (3 << 20)) body += pattern;
  testsupport::HttpServer server([&](const std::string&, const testsupport::HttpServer::Connection& client) {
    client.write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
    for (size_t at = 0; at < body.size(); at += 10007) {
      const std::string piece = body.substr(at, 10007);
      std::ostringstream size;
      size << std::hex << piece.size();
      client.write(size.str() + "\r\n" + piece + "\r\n");
    }
    client.write("0\r\n\r\n");
  });
  EXPECT_EQ(settle("host.transfer.fetch({}, 'GET', '" + server.url() + "').then(r => (globalThis.body = r.body).length)"),
            std::to_string(js::utf16FromUTF8(body).size()));
  bool same = false;
  testsupport::runOnJSThread(*runtime, [&](JSContextRef ctx) {
    same = JSValueIsStrictEqual(ctx, testsupport::evaluateValue(ctx, "globalThis.body"), js::makeString(ctx, body));
  });
  EXPECT_TRUE(same);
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
