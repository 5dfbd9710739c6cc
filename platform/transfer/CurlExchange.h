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
// its own method on the request line, its header fields (one whose value is
// empty or only blanks as an empty field), and its body when it has a non-empty one (POST,
// PUT and PATCH without one state "Content-Length: 0", HEAD sends none); no
// content type is added. Redirects are not followed (a 3xx response is the
// answer), no proxy is used, and only http and https URLs are fetched.
// Setting `cancelled` ends the exchange within about a second with the
// cancellation error, also while the response's head is being read.
// The response's header fields are those of its head (the trailer fields
// of a chunked body are left out), as the server sent them, except that a
// folded continuation line joins the field before it (with a space) and a
// bare CR inside a value becomes a space. Reading the head takes time in
// proportion to its length, however many folded lines it holds. A response
// whose head curl cannot take fails the exchange: one that starts its fields with a continuation
// line, or holds a header line over 100 KiB (NSURLErrorCannotParseResponse,
// "the response's header fields are too large").
// A response whose Content-Length fields state no single valid length (two
// different numbers, or anything but decimal digits: "0x5", "+5", "") fails
// the exchange as invalid framing (NSURLErrorCannotParseResponse) before any
// of its body is read; a length repeated ("5, 5") is one length.
// A body longer than the delivery's `maximumLength` fails the exchange with
// NSURLErrorDataLengthExceedsMaximum, found out from its Content-Length
// before any of it is read, or else as soon as its bytes pass the limit;
// nothing more of it is read.
// Threads: any; exchanges on different threads are independent.

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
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
inline constexpr long NSURLErrorDataLengthExceedsMaximum = -1103;
inline constexpr long NSURLErrorCannotParseResponse = -1017;
inline constexpr long NSURLErrorCannotFindHost = -1003;
inline constexpr long NSURLErrorCannotConnectToHost = -1004;
inline constexpr long NSURLErrorSecureConnectionFailed = -1200;
inline constexpr long NSURLErrorServerCertificateUntrusted = -1202;

using ServerTrustStep =
    std::function<std::optional<foundation::NSError>(std::vector<security::SecCertificateRef> presentedChain)>;

// The longest response body taken: the longest text the JavaScript engine
// holds (2^31 - 1 UTF-16 units), so that every body taken can become one,
// each byte making at most one unit.
inline constexpr std::size_t kMaximumBodyLength = 2147483647;
// The size that the body's pieces reach before they are handed over.
inline constexpr std::size_t kBodyPieceLength = std::size_t{256} << 10;

// How the exchange hands the response body over.
struct BodyDelivery {
  std::size_t maximumLength = kMaximumBodyLength;
  // When set, receives the body in order, in pieces of kBodyPieceLength bytes
  // or a little more (the last one shorter), on the exchange's thread as they
  // arrive; the result then holds no body. Pieces handed over before the
  // exchange fails belong to the failed response.
  std::function<void(std::string piece)> pieces;
};

struct CurlExchangeResult {
  std::optional<NSHTTPURLResponse> response;
  foundation::NSData body;
  std::optional<foundation::NSError> error;
};

CurlExchangeResult performCurlExchange(const NSURLRequest& request, const std::atomic<bool>& cancelled,
                                       const ServerTrustStep& serverTrustStep, const BodyDelivery& delivery = {});

}  // namespace transfer
