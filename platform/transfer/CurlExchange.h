#pragma once

// One HTTP exchange made with libcurl over OpenSSL, the engine under a data
// task.
//
// Contract: `performCurlExchange` runs the request to its end on the calling
// thread and answers the response with its body, or an error in the URL
// error domain. During the TLS handshake the server's certificate chain (leaf
// first) goes to `serverTrustStep`, which alone decides whether the server is
// accepted: it answers no error to accept and an error to refuse, and that
// error is the exchange's. libcurl's own peer and host checks are off, so
// nothing else accepts or refuses a certificate. The request goes out with
// its own method on the request line, its header fields, and its body when it
// has a non-empty one (POST, PUT and PATCH without one state
// "Content-Length: 0", HEAD sends none); no content type is added. Redirects are not followed
// (a 3xx response is the answer), no proxy is used, and only http and https
// URLs are fetched. Setting `cancelled` ends the exchange within about a
// second with the cancellation error.
// Threads: any; exchanges on different threads are independent.

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

#include "foundation/NSData.h"
#include "foundation/NSError.h"
#include "security/SecCertificate.h"
#include "transfer/NSHTTPURLResponse.h"
#include "transfer/NSURLRequest.h"

namespace transfer {

inline constexpr const char* NSURLErrorDomain = "NSURLErrorDomain";
inline constexpr long NSURLErrorUnknown = -1;
inline constexpr long NSURLErrorCancelled = -999;
inline constexpr long NSURLErrorTimedOut = -1001;
inline constexpr long NSURLErrorCannotFindHost = -1003;
inline constexpr long NSURLErrorCannotConnectToHost = -1004;
inline constexpr long NSURLErrorSecureConnectionFailed = -1200;
inline constexpr long NSURLErrorServerCertificateUntrusted = -1202;

using ServerTrustStep =
    std::function<std::optional<foundation::NSError>(std::vector<security::SecCertificateRef> presentedChain)>;

struct CurlExchangeResult {
  std::optional<NSHTTPURLResponse> response;
  foundation::NSData body;
  std::optional<foundation::NSError> error;
};

CurlExchangeResult performCurlExchange(const NSURLRequest& request, const std::atomic<bool>& cancelled,
                                       const ServerTrustStep& serverTrustStep);

}  // namespace transfer
