#pragma once

// A trust object, as the platform's SecTrustRef: a certificate chain as the
// peer presented it (leaf first), the policy to evaluate it under, and the
// anchors that may end it.
//
// Contract:
// - A new trust ends chains at the system's anchor certificates
//   (security/SystemAnchors.h).
// - `SecTrustSetAnchorCertificates` makes the given certificates anchors and,
//   until `SecTrustSetAnchorCertificatesOnly(trust, false)` is called, makes
//   them the only ones. Any certificate may be an anchor, a CA that is not
//   self-signed included.
// - `SecTrustEvaluateWithError` answers true when the chain reaches an anchor
//   under the policy (see security/SecPolicy.h). On false it fills `error`,
//   when given, with a description of the first fault found. Setting anchors
//   never changes the policy: the host-name check stays.
// Threads: a trust is used by one thread at a time; evaluations of different
// trusts may run at once.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/NSError.h"
#include "security/SecCertificate.h"
#include "security/SecPolicy.h"

namespace security {

using OSStatus = std::int32_t;
constexpr OSStatus errSecSuccess = 0;
constexpr OSStatus errSecParam = -50;

// The domain of the errors that an evaluation reports; the code is the
// OpenSSL verification error.
inline constexpr const char* kSecTrustErrorDomain = "SecTrustErrorDomain";

class SecTrust {
 public:
  SecTrust(std::vector<SecCertificateRef> certificates, SecPolicyRef policy)
      : certificates_(std::move(certificates)), policy_(std::move(policy)) {}

  const std::vector<SecCertificateRef>& certificates() const { return certificates_; }
  const SecPolicy& policy() const { return *policy_; }
  const std::vector<SecCertificateRef>& anchorCertificates() const { return anchors_; }
  // Whether the system's anchors are left out of the evaluation.
  bool anchorCertificatesOnly() const { return anchorsOnly_.value_or(!anchors_.empty()); }

  void setAnchorCertificates(std::vector<SecCertificateRef> anchors) { anchors_ = std::move(anchors); }
  void setAnchorCertificatesOnly(bool only) { anchorsOnly_ = only; }

 private:
  std::vector<SecCertificateRef> certificates_;
  SecPolicyRef policy_;
  std::vector<SecCertificateRef> anchors_;
  std::optional<bool> anchorsOnly_;
};

using SecTrustRef = std::shared_ptr<SecTrust>;

// Answers errSecParam (and no trust) for an empty chain or a missing policy.
OSStatus SecTrustCreateWithCertificates(std::vector<SecCertificateRef> certificates, SecPolicyRef policy,
                                        SecTrustRef* trust);
OSStatus SecTrustSetAnchorCertificates(SecTrust& trust, std::vector<SecCertificateRef> anchors);
OSStatus SecTrustSetAnchorCertificatesOnly(SecTrust& trust, bool anchorCertificatesOnly);
bool SecTrustEvaluateWithError(const SecTrust& trust, std::optional<foundation::NSError>* error);

}  // namespace security
