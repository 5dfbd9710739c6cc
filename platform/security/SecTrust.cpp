/*
 * Checks a peer's certificate chain with OpenSSL under an SSL policy. Creation and the anchor
 * setters check their inputs and store them on a SecTrust. Each evaluation builds a fresh store
 * context, puts the chosen anchors in its trusted stack and the presented chain in its untrusted
 * stack, with the leaf as target. It then applies the policy's purpose, security level and host
 * check, and turns a verification failure into an NSError in kSecTrustErrorDomain.
 */
#include "security/SecTrust.h"

#include <arpa/inet.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <string>

#include "security/SystemAnchors.h"

namespace security {

namespace {

using StoreHandle = std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)>;
using StoreContextHandle = std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)>;

// A stack that refers to certificates owned elsewhere; freeing it leaves them.
struct BorrowedStack {
  // Null when allocation fails, which the evaluation tests before relying on the stack.
  STACK_OF(X509)* stack = sk_X509_new_null();
  ~BorrowedStack() { sk_X509_free(stack); }
  BorrowedStack() = default;
  BorrowedStack(const BorrowedStack&) = delete;
  BorrowedStack& operator=(const BorrowedStack&) = delete;
  // sk_X509_push answers the new count, so zero means failure; no reference is taken, so the
  // SecCertificate must outlive the stack.
  bool push(const SecCertificateRef& certificate) { return sk_X509_push(stack, certificate->x509()) > 0; }
};

// A host that parses as IPv4 or IPv6 is matched against IP addresses rather than DNS names; the
// 16-byte buffer fits either form.
bool isIPAddress(const std::string& host) {
  unsigned char address[16];
  return inet_pton(AF_INET, host.c_str(), address) == 1 || inet_pton(AF_INET6, host.c_str(), address) == 1;
}

bool applyPolicy(X509_STORE_CTX* context, const SecPolicy& policy) {
  // The purpose named here has every certificate checked for TLS server or client use.
  if (X509_STORE_CTX_set_default(context, policy.server ? "ssl_server" : "ssl_client") != 1) return false;
  X509_VERIFY_PARAM* parameters = X509_STORE_CTX_get0_param(context);
  // Partial chains let any anchor, a CA that is not self-signed included, end the chain.
  X509_VERIFY_PARAM_set_flags(parameters, X509_V_FLAG_PARTIAL_CHAIN);
  // The chain check applies no security level unless asked; level 2 refuses
  // RSA, DSA and DH keys under 2048 bits, ECC keys under 224 and SHA-1
  // signatures on every certificate below the anchor.
  X509_VERIFY_PARAM_set_auth_level(parameters, 2);
  if (!policy.hostname) return true;
  const std::string& host = *policy.hostname;
  // c_str would cut a name at a zero byte, so such a name, or an empty one, fails the evaluation
  // instead of being checked in part.
  if (host.empty() || host.find('\0') != std::string::npos) return false;
  if (isIPAddress(host)) return X509_VERIFY_PARAM_set1_ip_asc(parameters, host.c_str()) == 1;
  // Names come from subjectAltName only: OpenSSL would otherwise take a
  // leaf's Common Name when it lists no DNS name.
  X509_VERIFY_PARAM_set_hostflags(parameters,
                                  X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS | X509_CHECK_FLAG_NEVER_CHECK_SUBJECT);
  return X509_VERIFY_PARAM_set1_host(parameters, host.c_str(), host.size()) == 1;
}

// Does nothing without an error slot. With hostname host the message reads “host” certificate is
// not trusted: followed by the reason.
void report(std::optional<foundation::NSError>* error, const SecTrust& trust, long code, const std::string& reason) {
  if (!error) return;
  const std::string subject = trust.policy().hostname ? "“" + *trust.policy().hostname + "” certificate" : "certificate";
  *error = foundation::NSError{kSecTrustErrorDomain, code, subject + " is not trusted: " + reason};
}

}  // namespace

OSStatus SecTrustCreateWithCertificates(std::vector<SecCertificateRef> certificates, SecPolicyRef policy,
                                        SecTrustRef* trust) {
  if (!trust) return errSecParam;
  // The out-parameter is cleared before any other check, so every failure leaves no trust behind.
  trust->reset();
  if (certificates.empty() || !policy) return errSecParam;
  for (const auto& certificate : certificates) {
    if (!certificate) return errSecParam;
  }
  *trust = std::make_shared<SecTrust>(std::move(certificates), std::move(policy));
  return errSecSuccess;
}

OSStatus SecTrustSetAnchorCertificates(SecTrust& trust, std::vector<SecCertificateRef> anchors) {
  for (const auto& anchor : anchors) {
    // One null anchor refuses the whole list and leaves the earlier anchors in place.
    if (!anchor) return errSecParam;
  }
  trust.setAnchorCertificates(std::move(anchors));
  return errSecSuccess;
}

OSStatus SecTrustSetAnchorCertificatesOnly(SecTrust& trust, bool anchorCertificatesOnly) {
  trust.setAnchorCertificatesOnly(anchorCertificatesOnly);
  return errSecSuccess;
}

bool SecTrustEvaluateWithError(const SecTrust& trust, std::optional<foundation::NSError>* error) {
  if (error) error->reset();
  // Creation refuses empty chains, so this guards only a SecTrust constructed directly.
  if (trust.certificates().empty()) {
    report(error, trust, X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY, "the server sent no certificate");
    return false;
  }
  // Held for the whole call: the stacks borrow these certificates, so the vector must stay alive
  // until verification ends.
  const auto systemAnchors = systemAnchorCertificates();
  BorrowedStack anchors;
  BorrowedStack untrusted;
  // Once an allocation or push fails, later pushes are skipped and setup is reported as out of
  // memory.
  bool stacked = anchors.stack && untrusted.stack;
  for (const auto& anchor : trust.anchorCertificates()) stacked = stacked && anchors.push(anchor);
  // Example: one custom anchor set and the Only setter never called gives anchorCertificatesOnly()
  // true, so system anchors are left out.
  if (!trust.anchorCertificatesOnly()) {
    for (const auto& anchor : *systemAnchors) stacked = stacked && anchors.push(anchor);
  }
  for (const auto& certificate : trust.certificates()) stacked = stacked && untrusted.push(certificate);

  StoreHandle store(X509_STORE_new(), &X509_STORE_free);
  StoreContextHandle context(X509_STORE_CTX_new(), &X509_STORE_CTX_free);
  if (!stacked || !store || !context ||
      X509_STORE_CTX_init(context.get(), store.get(), trust.certificates().front()->x509(), untrusted.stack) != 1) {
    report(error, trust, X509_V_ERR_OUT_OF_MEM, "the evaluation could not be set up");
    return false;
  }
  // The store itself is empty, so this stack is where every anchor comes from.
  X509_STORE_CTX_set0_trusted_stack(context.get(), anchors.stack);
  // Applied after init, which creates the verification parameters that applyPolicy changes.
  if (!applyPolicy(context.get(), trust.policy())) {
    report(error, trust, X509_V_ERR_INVALID_CALL, "the host name cannot be checked");
    return false;
  }
  if (X509_verify_cert(context.get()) == 1) return true;
  // OpenSSL's code for the fault becomes the NSError code, and its text the reason.
  const int code = X509_STORE_CTX_get_error(context.get());
  report(error, trust, code, X509_verify_cert_error_string(code));
  return false;
}

}  // namespace security
