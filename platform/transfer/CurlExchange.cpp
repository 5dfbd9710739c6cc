#include "transfer/CurlExchange.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace transfer {

namespace {

using EasyHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using HeaderList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

constexpr long kConnectTimeoutSeconds = 60;
constexpr long kStalledSeconds = 60;

struct Exchange {
  const std::atomic<bool>* cancelled = nullptr;
  const ServerTrustStep* serverTrustStep = nullptr;
  const BodyDelivery* delivery = nullptr;
  CURL* handle = nullptr;
  bool bodyless = false;  // a HEAD request: no response to it has a body
  bool readingHead = false;  // between a status line and the blank line after its fields
  std::optional<foundation::NSError> refusal;
  HTTPHeaderFields headers;
  std::uint64_t received = 0;
  foundation::NSData body;
  std::string piece;
};

foundation::NSError urlError(long code, std::string description) {
  return foundation::NSError{NSURLErrorDomain, code, std::move(description)};
}

void initialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::vector<security::SecCertificateRef> presentedChain(X509_STORE_CTX* store) {
  std::vector<security::SecCertificateRef> chain;
  X509* leaf = X509_STORE_CTX_get0_cert(store);
  if (!leaf) return chain;
  X509_up_ref(leaf);
  chain.push_back(std::make_shared<const security::SecCertificate>(leaf));
  STACK_OF(X509)* presented = X509_STORE_CTX_get0_untrusted(store);
  for (int i = 0; presented && i < sk_X509_num(presented); ++i) {
    X509* certificate = sk_X509_value(presented, i);
    if (certificate == leaf) continue;
    X509_up_ref(certificate);
    chain.push_back(std::make_shared<const security::SecCertificate>(certificate));
  }
  return chain;
}

// OpenSSL's whole-chain check, replaced by the trust step.
int verifyPeer(X509_STORE_CTX* store, void* argument) {
  auto* exchange = static_cast<Exchange*>(argument);
  try {
    exchange->refusal = (*exchange->serverTrustStep)(presentedChain(store));
  } catch (const std::exception& failure) {
    exchange->refusal = urlError(NSURLErrorSecureConnectionFailed,
                                 std::string("the server's certificate could not be checked: ") + failure.what());
  }
  if (!exchange->refusal) return 1;
  X509_STORE_CTX_set_error(store, X509_V_ERR_APPLICATION_VERIFICATION);
  return 0;
}

CURLcode prepareTLS(CURL*, void* sslContext, void* argument) {
  auto* context = static_cast<SSL_CTX*>(sslContext);
  // Verification must be on for OpenSSL to act on the verdict; the verdict
  // itself comes from verifyPeer.
  SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
  SSL_CTX_set_cert_verify_callback(context, &verifyPeer, argument);
  return CURLE_OK;
}

int checkCancelled(void* argument, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Exchange*>(argument)->cancelled->load() ? 1 : 0;
}

std::string describeLimit(std::size_t limit) {
  return "the limit of " + std::to_string(limit) + " bytes (the longest text a response can become)";
}

bool refuse(Exchange& exchange, long code, std::string description) {
  exchange.refusal = urlError(code, std::move(description));
  return false;
}

void handOverPiece(Exchange& exchange) {
  std::string piece;
  piece.swap(exchange.piece);
  exchange.delivery->pieces(std::move(piece));
}

size_t collectBody(char* data, size_t size, size_t count, void* argument) {
  auto& exchange = *static_cast<Exchange*>(argument);
  const size_t length = size * count;
  exchange.received += length;
  if (exchange.received > exchange.delivery->maximumLength) {
    refuse(exchange, NSURLErrorDataLengthExceedsMaximum,
           "the response body passed " + describeLimit(exchange.delivery->maximumLength) + " after " +
               std::to_string(exchange.received) + " bytes");
    return 0;
  }
  if (!exchange.delivery->pieces) {
    exchange.body.insert(exchange.body.end(), data, data + length);
    return length;
  }
  if (exchange.piece.empty()) exchange.piece.reserve(kBodyPieceLength + CURL_MAX_WRITE_SIZE);
  exchange.piece.append(data, length);
  if (exchange.piece.size() >= kBodyPieceLength) handOverPiece(exchange);
  return length;
}

std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

bool sameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

const std::string* fieldValue(const HTTPHeaderFields& fields, std::string_view name) {
  const auto found =
      std::find_if(fields.begin(), fields.end(), [name](const auto& field) { return sameName(field.first, name); });
  return found == fields.end() ? nullptr : &found->second;
}

// A field value as the server meant it: a bare CR inside it is a space.
std::string fieldText(std::string_view text) {
  std::string value(trim(text));
  std::replace(value.begin(), value.end(), '\r', ' ');
  return value;
}

// The one length that the head's Content-Length fields state: every item
// of every field (a field may hold a comma-separated list) must be the same
// decimal number, leading zeros aside. Answers its digits, "" when there is
// no such field, or none when the fields state no single valid length.
// (curl alone would honour the last field, and read "0x5" as 0 and "+5" as 5.)
std::optional<std::string> announcedLength(const HTTPHeaderFields& fields) {
  std::string length;
  for (const auto& [name, value] : fields) {
    if (!sameName(name, "Content-Length")) continue;
    std::string_view rest = value;
    for (bool more = true; more;) {
      const auto comma = rest.find(',');
      std::string_view item = trim(rest.substr(0, comma));
      if (item.empty() || item.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
      item.remove_prefix(std::min(item.find_first_not_of('0'), item.size() - 1));
      if (!length.empty() && item != length) return std::nullopt;
      length = item;
      more = comma != std::string_view::npos;
      if (more) rest.remove_prefix(comma + 1);
    }
  }
  return length;
}

// The Content-Length fields as they came, for a message: each one cut short.
std::string describeLengthFields(const HTTPHeaderFields& fields) {
  constexpr std::size_t kShown = 40;
  std::string described;
  for (const auto& [name, value] : fields) {
    if (!sameName(name, "Content-Length")) continue;
    if (!described.empty()) described += ", ";
    // Appended piece by piece: at -O3, GCC 12 wrongly warns that "\"" + string
    // copies overlapping bytes.
    described.append("\"").append(value, 0, kShown).append(value.size() > kShown ? "…" : "").append("\"");
  }
  return described;
}

// At the end of the final response's head: a body whose length the head
// states in more than one way, or in no valid way, is refused as invalid
// framing, and one announced longer than the limit is refused, both before
// any of it is read.
bool checkAnnouncedLength(Exchange& exchange) {
  long status = 0;
  curl_easy_getinfo(exchange.handle, CURLINFO_RESPONSE_CODE, &status);
  if (exchange.bodyless || status < 200 || status == 204 || status == 304) return true;
  // With a transfer coding, the length is not the body's (and curl ignores it).
  if (fieldValue(exchange.headers, "Transfer-Encoding")) return true;
  const auto announced = announcedLength(exchange.headers);
  if (!announced) {
    return refuse(exchange, NSURLErrorCannotParseResponse,
                  "the response states no single valid Content-Length: " + describeLengthFields(exchange.headers));
  }
  if (announced->empty()) return true;
  std::uint64_t length = 0;
  const auto parsed = std::from_chars(announced->data(), announced->data() + announced->size(), length);
  // A length too long even for 64 bits is over the limit.
  const std::size_t limit = exchange.delivery->maximumLength;
  if (parsed.ec == std::errc() && length <= limit) return true;
  return refuse(exchange, NSURLErrorDataLengthExceedsMaximum,
                "the response body of " + *announced + " bytes is longer than " + describeLimit(limit));
}

// Joins a folded line to its field's value with a space, as if the value
// had been written on one line; a blank line adds nothing.
void appendContinuation(std::string& value, std::string_view line) {
  const std::string more = fieldText(line);
  if (more.empty()) return;
  if (!value.empty()) value += ' ';
  value += more;
}

size_t collectHeader(char* data, size_t size, size_t count, void* argument) {
  auto& exchange = *static_cast<Exchange*>(argument);
  // A head can be long; a cancel need not wait for all of it.
  if (exchange.cancelled->load()) {
    refuse(exchange, NSURLErrorCancelled, "cancelled");
    return 0;
  }
  auto& headers = exchange.headers;
  const std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    // A new response begins (after an interim 1xx one): only the final one counts.
    headers.clear();
    exchange.readingHead = true;
  } else if (!exchange.readingHead) {
    // The trailer of a chunked body (curl hands it over here too): it has no
    // place among the head's fields, and must never change one of them.
  } else if (line == "\r\n" || line == "\n") {
    exchange.readingHead = false;
    if (!checkAnnouncedLength(exchange)) return 0;
  } else if (line.starts_with(' ') || line.starts_with('\t')) {
    // A folded line continues the field before it, and is never a field of
    // its own (curl refuses one with no field before it). It is appended in
    // place: a head of many such lines takes time in proportion to its
    // length, never to the square of it.
    if (!headers.empty()) appendContinuation(headers.back().second, line);
  } else if (const auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
    headers.emplace_back(std::string(trim(line.substr(0, colon))), fieldText(line.substr(colon + 1)));
  }
  return size * count;
}

bool appendHeader(HeaderList& headers, const std::string& field) {
  curl_slist* appended = curl_slist_append(headers.get(), field.c_str());
  if (!appended) return false;
  // curl_slist_append answers the same list with the field added.
  (void)headers.release();
  headers.reset(appended);
  return true;
}

// Methods that carry content by their definition: their requests state its
// length even when it is empty, as some servers insist.
bool carriesContent(const std::string& method) {
  return method == "POST" || method == "PUT" || method == "PATCH";
}

// The request line names the request's own method (libcurl would make any
// request with a body a POST), and the body goes out only when there is one,
// or as "Content-Length: 0" for a method that carries content.
void setMethodAndBody(CURL* easy, const NSURLRequest& request) {
  const std::string& method = request.HTTPMethod;
  if (method == "HEAD") {
    // Only in this mode does libcurl expect no body in the response.
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    return;
  }
  static const std::string noBody;
  const std::string& body = request.HTTPBody ? *request.HTTPBody : noBody;
  if (!body.empty() || carriesContent(method)) {
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body.c_str());
  }
  curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
}

foundation::NSError errorFor(CURLcode code, const char* detail) {
  const std::string text = detail[0] ? detail : curl_easy_strerror(code);
  switch (code) {
    case CURLE_ABORTED_BY_CALLBACK:
      return urlError(NSURLErrorCancelled, "cancelled");
    case CURLE_OPERATION_TIMEDOUT:
      return urlError(NSURLErrorTimedOut, "The request timed out: " + text);
    case CURLE_COULDNT_RESOLVE_HOST:
      return urlError(NSURLErrorCannotFindHost, "A server with the specified hostname could not be found: " + text);
    case CURLE_COULDNT_CONNECT:
      return urlError(NSURLErrorCannotConnectToHost, "Could not connect to the server: " + text);
    case CURLE_WEIRD_SERVER_REPLY:
      return urlError(NSURLErrorCannotParseResponse, text);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
      return urlError(NSURLErrorSecureConnectionFailed,
                      "A TLS error occurred and a secure connection to the server cannot be made: " + text);
    default:
      return urlError(NSURLErrorUnknown, text);
  }
}

}  // namespace

CurlExchangeResult performCurlExchange(const NSURLRequest& request, const std::atomic<bool>& cancelled,
                                       const ServerTrustStep& serverTrustStep, const BodyDelivery& delivery) {
  initialiseCurlOnce();
  CurlExchangeResult result;
  if (cancelled) {
    result.error = urlError(NSURLErrorCancelled, "cancelled");
    return result;
  }
  EasyHandle easy(curl_easy_init(), &curl_easy_cleanup);
  HeaderList headers(nullptr, &curl_slist_free_all);
  bool headersMade = true;
  for (const auto& [name, value] : request.allHTTPHeaderFields) {
    // "Name;" is curl's form of a field with an empty value. curl reads
    // "Name:" followed by nothing but blanks as "leave this field out" (or
    // remove the one curl adds itself), so a value of only blanks goes out
    // as the empty field it stands for.
    const bool blank = value.find_first_not_of(" \t") == std::string::npos;
    headersMade = headersMade && appendHeader(headers, blank ? name + ";" : name + ": " + value);
  }
  // No "Expect: 100-continue" round trip before a body, and no form content
  // type that the caller did not give.
  headersMade = headersMade && appendHeader(headers, "Expect:");
  if (!fieldValue(request.allHTTPHeaderFields, "Content-Type")) {
    headersMade = headersMade && appendHeader(headers, "Content-Type:");
  }
  if (!easy || !headersMade) {
    result.error = urlError(NSURLErrorUnknown, "the request could not be set up");
    return result;
  }

  Exchange exchange;
  exchange.cancelled = &cancelled;
  exchange.serverTrustStep = &serverTrustStep;
  exchange.delivery = &delivery;
  exchange.handle = easy.get();
  exchange.bodyless = request.HTTPMethod == "HEAD";
  char detail[CURL_ERROR_SIZE] = {};
  CURL* handle = easy.get();
  curl_easy_setopt(handle, CURLOPT_URL, request.url.absoluteString().c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(handle, CURLOPT_PROXY, "");
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, detail);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, kStalledSeconds);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 0L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 0L);
  curl_easy_setopt(handle, CURLOPT_SSL_SESSIONID_CACHE, 0L);
  curl_easy_setopt(handle, CURLOPT_SSL_CTX_FUNCTION, &prepareTLS);
  curl_easy_setopt(handle, CURLOPT_SSL_CTX_DATA, &exchange);
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &checkCancelled);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &exchange);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &collectBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &exchange);
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &collectHeader);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, &exchange);
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
  setMethodAndBody(handle, request);

  const CURLcode code = curl_easy_perform(handle);
  if (exchange.refusal) {
    result.error = std::move(exchange.refusal);
  } else if (code == CURLE_OUT_OF_MEMORY && exchange.readingHead) {
    // curl holds a header line of up to 100 KiB and says no more than this.
    result.error = urlError(NSURLErrorCannotParseResponse, "the response's header fields are too large");
  } else if (code != CURLE_OK) {
    result.error = errorFor(code, detail);
  } else {
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    if (delivery.pieces && !exchange.piece.empty()) handOverPiece(exchange);
    result.response = NSHTTPURLResponse{status, std::move(exchange.headers)};
    result.body = std::move(exchange.body);
  }
  return result;
}

}  // namespace transfer
