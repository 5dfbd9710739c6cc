#pragma once

// The transfer request's answer to a server's authentication challenge, with
// the request's own certificate authorities.
//
// Contract: `URLSessionDidReceiveChallenge` calls `completionHandler` exactly
// once, before it returns, and throws nothing. In order:
// 1. "trusty" true: use the credential for the server trust (disposition 0),
//    whatever the challenge.
// 2. "customCACerts" an array with at least one element and a server-trust
//    challenge:
//    - "pinnedHosts" a non-empty array without the challenge's host (a host
//      name without regard to ASCII letter case, an IP literal by its
//      address, see file-transfer/HostMatch.h; non-text elements never
//      match): default handling;
//    - no server trust: default handling;
//    - the named certificates (loadCertificateFromBundle, in array order; a
//      non-text element is logged as a name that could not be loaded) become
//      the trust's anchors, the system's anchors staying only when
//      "trustSystemCerts" is true; none loaded: logged and cancelled;
//    - the evaluation (chain, validity dates and host name, which the anchors
//      never loosen) passes: the credential for this trust; it fails: the
//      failure is logged and the challenge cancelled.
// 3. Otherwise default handling.
// Booleans are read with foundation::boolValue. Nothing is cached between
// challenges, and only objects made for this challenge are changed.
// Threads: the bridge's delegate queue; challenges of different requests may
// be decided at the same time.

#include "transfer/NSURLSessionDelegate.h"
#include "transfer/TransferRequest.h"

namespace quorin::filetransfer {

void URLSessionDidReceiveChallenge(const transfer::TransferRequest& request, transfer::NSURLSession& session,
                                   const transfer::NSURLAuthenticationChallenge& challenge,
                                   const transfer::ChallengeCompletionHandler& completionHandler);

}  // namespace quorin::filetransfer
