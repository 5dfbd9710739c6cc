#include "transfer/CurlExchange.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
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
  std::optional<foundation::NSError> refusal;
  HTTPHeaderFields headers;
  foundation::NSData body;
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

size_t collectBody(char* data, size_t size, size_t count, void* argument) {
  auto& body = static_cast<Exchange*>(argument)->body;
  body.insert(body.end(), data, data + size * count);
  return size * count;
}

std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

size_t collectHeader(char* data, size_t size, size_t count, void* argument) {
  auto& headers = static_cast<Exchange*>(argument)->headers;
  const std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    // A new response begins (after an interim 1xx one): only the final one counts.
    headers.clear();
  } else if (const auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
    headers.emplace_back(std::string(trim(line.substr(0, colon))), std::string(trim(line.substr(colon + 1))));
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

bool hasField(const HTTPHeaderFields& fields, std::string_view name) {
  return std::any_of(fields.begin(), fields.end(), [name](const auto& field) {
    return std::equal(field.first.begin(), field.first.end(), name.begin(), name.end(),
                      [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
  });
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
                                       const ServerTrustStep& serverTrustStep) {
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
    headersMade = headersMade && appendHeader(headers, name + ": " + value);
  }
  // No "Expect: 100-continue" round trip before a body, and no form content
  // type that the caller did not give.
  headersMade = headersMade && appendHeader(headers, "Expect:");
  if (!hasField(request.allHTTPHeaderFields, "Content-Type")) {
    headersMade = headersMade && appendHeader(headers, "Content-Type:");
  }
  if (!easy || !headersMade) {
    result.error = urlError(NSURLErrorUnknown, "the request could not be set up");
    return result;
  }

  Exchange exchange;
  exchange.cancelled = &cancelled;
  exchange.serverTrustStep = &serverTrustStep;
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
  } else if (code != CURLE_OK) {
    result.error = errorFor(code, detail);
  } else {
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    result.response = NSHTTPURLResponse{status, std::move(exchange.headers)};
    result.body = std::move(exchange.body);
  }
  return result;
}

}  // namespace transfer
