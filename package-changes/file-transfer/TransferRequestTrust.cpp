/*
 * Decides a transfer request's answer to a server's authentication challenge from the request's
 * options, and every path calls the completion handler once and then returns. A true "trusty"
 * answers at once with a credential for the server trust. A non-empty "customCACerts" array on a
 * server-trust challenge leads, in order, through the host pin check (sameHost), the presence of a
 * trust, loading the anchors from the package and evaluating the trust with them. Any other
 * challenge gets default handling. The anchors are set on the challenge's own trust object before
 * it is evaluated, because the evaluation reads them from there.
 */
#include "file-transfer/TransferRequestTrust.h"

#include <optional>
#include <vector>

#include "file-transfer/CertificateLoading.h"
#include "file-transfer/HostMatch.h"
#include "foundation/PropertyValue.h"
#include "security/SecTrust.h"
#include "transfer/TransferLog.h"

namespace quorin::filetransfer {

namespace {

using transfer::NSURLCredential;
using Disposition = transfer::NSURLSessionAuthChallengeDisposition;

// Null, a text, an object, a number and an empty array all answer false, so `"customCACerts": []`
// falls through to default handling, and `"pinnedHosts": []` or `"pinnedHosts": "files.example"`
// pins nothing, which sends every host through the custom check.
bool isNonEmptyArray(const foundation::PropertyValue* value) {
  return value && value->is_array() && !value->empty();
}

bool containsHost(const foundation::PropertyValue& hosts, const std::string& host) {
  for (const auto& entry : hosts) {
    if (entry.is_string() && sameHost(entry.get_ref<const std::string&>(), host)) return true;
  }
  return false;
}

// Keeps the certificates in array order and skips the names that fail. loadCertificateFromBundle
// logs its own failures, so only non-text names are logged here, in the same wording, by their
// printed form (7 logs as '7'). The result may be empty.
std::vector<security::SecCertificateRef> loadCertificates(const foundation::PropertyValue& names) {
  std::vector<security::SecCertificateRef> certificates;
  for (const auto& name : names) {
    if (!name.is_string()) {
      transfer::TransferLog("Could not load certificate '" + foundation::printedForm(name) + "' from bundle");
      continue;
    }
    if (auto certificate = loadCertificateFromBundle(name.get_ref<const std::string&>())) {
      certificates.push_back(std::move(certificate));
    }
  }
  return certificates;
}

}  // namespace

// The session is not read; the answer depends only on the request's options and the challenge's
// protection space.
void URLSessionDidReceiveChallenge(const transfer::TransferRequest& request, transfer::NSURLSession&,
                                   const transfer::NSURLAuthenticationChallenge& challenge,
                                   const transfer::ChallengeCompletionHandler& completionHandler) {
  const foundation::PropertyValue& options = request.options();
  const transfer::NSURLProtectionSpace& space = challenge.protectionSpace();

  // Checked before anything else, so "trusty" overrides "customCACerts" and applies to every kind
  // of challenge, password challenges included.
  if (foundation::boolValue(foundation::valueForKey(options, "trusty"))) {
    completionHandler(Disposition::UseCredential, NSURLCredential::credentialForTrust(space.serverTrust()));
    return;
  }

  const foundation::PropertyValue* customCACerts = foundation::valueForKey(options, "customCACerts");
  // A challenge that is not a server-trust challenge, such as HTTP Basic, skips the custom check
  // even when certificates are named.
  if (isNonEmptyArray(customCACerts) &&
      space.authenticationMethod() == transfer::NSURLAuthenticationMethodServerTrust) {
    const foundation::PropertyValue* pinnedHosts = foundation::valueForKey(options, "pinnedHosts");
    // A host missing from a non-empty pin list is left to the system's check. A pinned host, in
    // any spelling that sameHost accepts, goes through the custom check below.
    if (isNonEmptyArray(pinnedHosts) && !containsHost(*pinnedHosts, space.host())) {
      completionHandler(Disposition::PerformDefaultHandling, nullptr);
      return;
    }
    const security::SecTrustRef& trust = space.serverTrust();
    if (!trust) {
      completionHandler(Disposition::PerformDefaultHandling, nullptr);
      return;
    }
    // The anchors are read only after the pin and trust checks, so unpinned hosts cause no file
    // reads and no log lines.
    auto anchors = loadCertificates(*customCACerts);
    // Cancels rather than falling back to default handling, so a name that cannot be loaded
    // refuses the server instead of leaving it to the system's anchors.
    if (anchors.empty()) {
      transfer::TransferLog("customCACerts: none of " + foundation::printedForm(*customCACerts) +
                            " could be loaded from the app bundle");
      completionHandler(Disposition::CancelAuthenticationChallenge, nullptr);
      return;
    }
    security::SecTrustSetAnchorCertificates(*trust, std::move(anchors));
    // A missing or false "trustSystemCerts" sets anchors-only to true, and then only the loaded
    // certificates can vouch for the chain.
    security::SecTrustSetAnchorCertificatesOnly(
        *trust, !foundation::boolValue(foundation::valueForKey(options, "trustSystemCerts")));

    std::optional<foundation::NSError> failure;
    if (security::SecTrustEvaluateWithError(*trust, &failure)) {
      completionHandler(Disposition::UseCredential, NSURLCredential::credentialForTrust(trust));
      return;
    }
    // The evaluation may fail without giving an error; the log line is written only when it gives
    // one, but the challenge is cancelled in both cases.
    if (failure) transfer::TransferLog("Custom CA trust evaluation failed: " + failure->description());
    completionHandler(Disposition::CancelAuthenticationChallenge, nullptr);
    return;
  }

  // Unlike the earlier default-handling exits, this one passes a credential built from the space's
  // trust, whatever that trust holds.
  completionHandler(Disposition::PerformDefaultHandling, NSURLCredential::credentialForTrust(space.serverTrust()));
}

}  // namespace quorin::filetransfer
