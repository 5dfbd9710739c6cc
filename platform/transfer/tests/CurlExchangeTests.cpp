// One exchange of libcurl against plain HTTP servers on 127.0.0.1 that send
// what no well-behaved server sends: bodies longer than the exchange takes,
// or that never end.

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <sstream>
#include <thread>

#include "testsupport/HttpServer.h"
#include "transfer/CurlExchange.h"

namespace {

using namespace std::chrono_literals;

const transfer::ServerTrustStep noTLS = [](auto) { return std::optional<foundation::NSError>(); };

transfer::NSURLRequest requestFor(const std::string& url, const std::string& method) {
  transfer::NSURLRequest request(*foundation::URL::URLWithString(url));
  request.HTTPMethod = method;
  return request;
}

// The body limit, set low here: a body is taken up to it, and one past it is
// refused from its Content-Length before any of it is read, or as soon as
// its bytes pass the limit, reading no further (the endless servers would
// otherwise never let the exchange end).
TEST(CurlExchange, ABodyPastTheLimitIsRefusedWithoutReadingTheRest) {
  constexpr size_t kLimit = 1 << 20;
  const std::string block(64 << 10, 'x');
  const auto chunk = [](std::string_view bytes) {
    std::ostringstream size;
    size << std::hex << bytes.size();
    return size.str() + "\r\n" + std::string(bytes) + "\r\n";
  };
  testsupport::HttpServer server([&](const std::string& request, const testsupport::HttpServer::Connection& client) {
    const std::string target = request.substr(request.find(' ') + 1, request.find(" HTTP/") - request.find(' ') - 1);
    const std::string body = std::string(kLimit - 1, 'x') + "y";
    if (target == "/announced-at-limit") {
      client.write("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kLimit) + "\r\n\r\n" + body);
    } else if (target == "/announced-past" || target == "/head" || target == "/not-modified") {
      // Announces a body and then sends nothing until the client goes.
      const char* status = target == "/not-modified" ? "304 Not Modified" : "200 OK";
      client.write(std::string("HTTP/1.1 ") + status + "\r\nContent-Length: " + std::to_string(kLimit + 1) +
                   "\r\n\r\n");
      if (target == "/announced-past") client.clientGone();
    } else if (target == "/announced-past-64-bits") {
      client.write("HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999999\r\n\r\n");
      client.clientGone();
    } else if (target == "/chunked-at-limit") {
      client.write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + chunk(body) + "0\r\n\r\n");
    } else if (target == "/chunked-endless") {
      if (!client.write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n")) return;
      while (client.write(chunk(block))) {
      }
    } else if (target == "/until-closed-endless") {
      if (!client.write("HTTP/1.0 200 OK\r\n\r\n")) return;
      while (client.write(block)) {
      }
    }
  });
  struct Case {
    std::string target;
    std::string method;
    std::string refusal;  // empty: taken
  };
  const std::string limit = "the limit of 1048576 bytes (the longest text a response can become)";
  const std::vector<Case> cases{
      {"/announced-at-limit", "GET", ""},
      {"/chunked-at-limit", "GET", ""},
      {"/announced-past", "GET", "the response body of 1048577 bytes is longer than " + limit},
      {"/announced-past-64-bits", "GET",
       "the response body of 99999999999999999999999 bytes is longer than " + limit},
      {"/chunked-endless", "GET", "the response body passed " + limit + " after "},
      {"/until-closed-endless", "GET", "the response body passed " + limit + " after "},
      // No body follows these heads, whatever length they state.
      {"/head", "HEAD", ""},
      {"/not-modified", "GET", ""},
  };
  const std::atomic<bool> notCancelled{false};
  for (const bool inPieces : {false, true}) {
    for (const auto& c : cases) {
      std::string pieces;
      size_t largestPiece = 0;
      transfer::BodyDelivery delivery;
      delivery.maximumLength = kLimit;
      if (inPieces) {
        delivery.pieces = [&](std::string piece) {
          largestPiece = std::max(largestPiece, piece.size());
          pieces += piece;
        };
      }
      const auto result = transfer::performCurlExchange(requestFor(server.url(c.target), c.method), notCancelled,
                                                        noTLS, delivery);
      const std::string what = c.target + (inPieces ? " in pieces" : " whole");
      const std::string body = inPieces ? pieces : std::string(result.body.begin(), result.body.end());
      if (c.refusal.empty()) {
        ASSERT_TRUE(result.response) << what << ": " << result.error->description();
        const bool withBody = c.method != "HEAD" && c.target != "/not-modified";
        EXPECT_EQ(body, withBody ? std::string(kLimit - 1, 'x') + "y" : "") << what;
        EXPECT_LE(largestPiece, transfer::kBodyPieceLength + CURL_MAX_WRITE_SIZE) << what;
        continue;
      }
      ASSERT_TRUE(result.error) << what;
      EXPECT_EQ(result.error->code(), transfer::NSURLErrorDataLengthExceedsMaximum) << what;
      EXPECT_TRUE(result.error->localizedDescription().starts_with(c.refusal))
          << what << ": " << result.error->localizedDescription();
      EXPECT_LE(body.size(), kLimit) << what;
    }
  }
}

// A head of 100,000 folded lines (300 KB with bare line feeds, under curl's
// own limit on heads) costs no more than its length: a field rebuilt for
// every line took 4 s here, past the hang guard. A cancel reaches an
// exchange that is still reading such a head.
TEST(CurlExchange, AHeadOfManyFoldedLinesIsReadInOnePassAndCanBeCancelled) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  // curl keeps its own copy of each field and grows it with realloc for
  // every folded line; the sanitizers' realloc always moves the block, which
  // makes curl's share alone take minutes for this head.
  GTEST_SKIP() << "curl's own field storage is quadratic under the sanitizers' realloc";
#endif
  constexpr int kLines = 100'000;
  std::string folded;
  for (int i = 0; i < kLines; ++i) folded += " a\n";
  std::promise<void> headWritten;
  testsupport::HttpServer server([&](const std::string& request, const testsupport::HttpServer::Connection& client) {
    const bool complete = request.starts_with("GET /complete ");
    client.write("HTTP/1.1 200 OK\r\nX-Folded: first\r\n" + folded +
                 (complete ? "Content-Length: 2\r\n\r\nok" : ""));
    if (complete) return;
    headWritten.set_value();
    client.clientGone();
  });
  constexpr auto kHangGuard = 2s;
  std::atomic<bool> cancelled{false};
  auto started = std::chrono::steady_clock::now();
  auto result = transfer::performCurlExchange(requestFor(server.url("/complete"), "GET"), cancelled, noTLS);
  EXPECT_LT(std::chrono::steady_clock::now() - started, kHangGuard);
  ASSERT_TRUE(result.response) << result.error->description();
  std::string expected = "first";
  for (int i = 0; i < kLines; ++i) expected += " a";
  EXPECT_EQ(result.response->allHeaderFields,
            (transfer::HTTPHeaderFields{{"X-Folded", expected}, {"Content-Length", "2"}}));

  auto running = std::async(std::launch::async, [&] {
    return transfer::performCurlExchange(requestFor(server.url("/unfinished"), "GET"), cancelled, noTLS);
  });
  headWritten.get_future().wait();
  started = std::chrono::steady_clock::now();
  cancelled = true;
  ASSERT_EQ(running.wait_for(kHangGuard), std::future_status::ready);
  result = running.get();
  ASSERT_TRUE(result.error);
  EXPECT_EQ(result.error->code(), transfer::NSURLErrorCancelled) << result.error->description();
}

// The body's length is one number, however the head states it: fields that
// differ, or that are no decimal number, are invalid framing refused before
// any body is read (curl alone honours the last field and reads "0x5" as 0),
// and the limit is checked against the length the transfer would honour.
TEST(CurlExchange, ContentLengthMustStateOneValidLength) {
  struct Case {
    std::vector<std::string> lengths;  // one Content-Length field each
    std::size_t limit;
    long errorCode;  // 0: taken
    std::string description;
  };
  const std::string invalid = "the response states no single valid Content-Length: ";
  const std::string overLimit = "the response body of 5 bytes is longer than the limit of 4 bytes";
  const std::vector<Case> cases{
      {{"5"}, 5, 0, ""},
      {{"5, 5"}, 5, 0, ""},
      {{"5", "5"}, 5, 0, ""},
      {{"005"}, 5, 0, ""},
      {{"5", "3"}, 5, transfer::NSURLErrorCannotParseResponse, invalid + "\"5\", \"3\""},
      {{"5, 3"}, 5, transfer::NSURLErrorCannotParseResponse, invalid + "\"5, 3\""},
      {{"0x5"}, 5, transfer::NSURLErrorCannotParseResponse, invalid + "\"0x5\""},
      {{"+5"}, 5, transfer::NSURLErrorCannotParseResponse, invalid + "\"+5\""},
      {{"5,"}, 5, transfer::NSURLErrorCannotParseResponse, invalid + "\"5,\""},
      {{"5 5"}, 5, transfer::NSURLErrorCannotParseResponse, invalid + "\"5 5\""},
      // (curl refuses this one itself.)
      {{""}, 5, transfer::NSURLErrorCannotParseResponse, "Invalid Content-Length"},
      // The limit reads the length that would be honoured.
      {{"5, 5"}, 4, transfer::NSURLErrorDataLengthExceedsMaximum, overLimit},
      {{"5", "5"}, 4, transfer::NSURLErrorDataLengthExceedsMaximum, overLimit},
      {{"3", "5"}, 4, transfer::NSURLErrorCannotParseResponse, invalid + "\"3\", \"5\""},
  };
  testsupport::HttpServer server([&](const std::string& request, const testsupport::HttpServer::Connection& client) {
    const auto& c = cases.at(std::stoul(request.substr(request.find(" /") + 2)));
    std::string head = "HTTP/1.1 200 OK\r\n";
    for (const auto& length : c.lengths) head += "Content-Length: " + length + "\r\n";
    client.write(head + "\r\nhello");
  });
  const std::atomic<bool> notCancelled{false};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& c = cases[i];
    const std::string what = std::to_string(i) + ": " + ::testing::PrintToString(c.lengths);
    std::string pieces;
    transfer::BodyDelivery delivery;
    delivery.maximumLength = c.limit;
    delivery.pieces = [&](std::string piece) { pieces += piece; };
    const auto result = transfer::performCurlExchange(requestFor(server.url("/" + std::to_string(i)), "GET"),
                                                      notCancelled, noTLS, delivery);
    if (c.errorCode == 0) {
      ASSERT_TRUE(result.response) << what << ": " << result.error->description();
      EXPECT_EQ(pieces, "hello") << what;
      continue;
    }
    ASSERT_TRUE(result.error) << what << ": taken with " << pieces;
    EXPECT_EQ(result.error->code(), c.errorCode) << what << ": " << result.error->description();
    EXPECT_TRUE(result.error->localizedDescription().starts_with(c.description))
        << what << ": " << result.error->localizedDescription();
    EXPECT_EQ(pieces, "") << what;
  }
}

// The trailer of a chunked body never joins or changes the head's fields.
TEST(CurlExchange, TrailerFieldsAreNotHeaderFields) {
  testsupport::HttpServer server([](const std::string&, const testsupport::HttpServer::Connection& client) {
    client.write(
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\nTrailer: "
        "Content-Type, X-Checksum\r\n\r\n2\r\n{}\r\n0\r\nContent-Type: text/html\r\nX-Checksum: 1\r\n\r\n");
  });
  const std::atomic<bool> notCancelled{false};
  const auto result = transfer::performCurlExchange(requestFor(server.url(), "GET"), notCancelled, noTLS);
  ASSERT_TRUE(result.response) << result.error->description();
  EXPECT_EQ(result.response->allHeaderFields,
            (transfer::HTTPHeaderFields{{"Content-Type", "application/json"},
                                        {"Transfer-Encoding", "chunked"},
                                        {"Trailer", "Content-Type, X-Checksum"}}));
  EXPECT_EQ(std::string(result.body.begin(), result.body.end()), "{}");
}

}  // namespace
