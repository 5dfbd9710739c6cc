// The request's answer to authentication challenges, decided on challenges
// built from real certificate chains (no network): the decision order, every
// option of the wrong type, the certificate resources and the log lines.

#include <gtest/gtest.h>

#include <openssl/x509.h>

#include "file-transfer/CertificateLoading.h"
#include "file-transfer/TransferRequestTrust.h"
#include "foundation/NSOperationQueue.h"
#include "TrustFixture.h"
#include "transfer/NSURLSession.h"

namespace quorin::filetransfer {
namespace {

using testsupport::CertificateFiles;
using transfer::NSURLSessionAuthChallengeDisposition;
using Disposition = NSURLSessionAuthChallengeDisposition;

// Reads the DER fixture file and makes a certificate from its bytes, for building trust chains
// without any network.
security::SecCertificateRef certificateOf(const CertificateFiles& files) {
  const std::string der = testsupport::readFile(files.der);
  return security::SecCertificateCreateWithData(std::vector<std::uint8_t>(der.begin(), der.end()));
}

// Splits at each '\n' and drops any text after the last one; log lines always end in a newline, so
// "a\nb\n" gives {"a", "b"}.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// The credential each case expects: none at all, one wrapping the challenge's own trust, or
// anything (for password challenges, whose trust is null).
enum class Credential { None, ForTheTrust, Any };

// Records what the completion handler received. `calls` counts its invocations, so that each
// decision can be shown to answer exactly once.
struct Answer {
  int calls = 0;
  Disposition disposition{};
  transfer::NSURLCredentialRef credential;
  std::vector<std::string> log;
};

class TrustDecision : public TrustFixture {
 protected:
  // Builds the chain server then issuer, with an SSL policy for `host`. The protection space uses
  // the same host, so the pin check and the evaluation's host-name check see the same spelling.
  transfer::NSURLAuthenticationChallenge serverTrustChallenge(const CertificateFiles& server,
                                                              const CertificateFiles& issuer,
                                                              const std::string& host = "127.0.0.1") {
    security::SecTrustRef trust;
    security::SecTrustCreateWithCertificates({certificateOf(server), certificateOf(issuer)},
                                             security::SecPolicyCreateSSL(true, host), &trust);
    return transfer::NSURLAuthenticationChallenge(transfer::NSURLProtectionSpace(
        host, std::string(transfer::NSURLAuthenticationMethodServerTrust), std::move(trust)));
  }

  // A challenge whose protection space has no trust, of the given method: HTTP Basic for password
  // challenges, server trust for the trustless case.
  static transfer::NSURLAuthenticationChallenge challengeWithoutTrust(std::string_view method) {
    return transfer::NSURLAuthenticationChallenge(
        transfer::NSURLProtectionSpace("127.0.0.1", std::string(method), nullptr));
  }

  // Makes a request carrying the options and a session with that request as its delegate, then
  // calls the decision directly on the test thread. Stderr is captured around this one call only,
  // so each case sees just its own log lines.
  Answer decide(const std::string& optionsJSON, const transfer::NSURLAuthenticationChallenge& challenge) {
    auto request = std::make_shared<transfer::TransferRequest>(foundation::PropertyValue::parse(optionsJSON));
    auto session = transfer::NSURLSession::sessionWithDelegate(request, queue);
    Answer answer;
    ::testing::internal::CaptureStderr();
    URLSessionDidReceiveChallenge(*request, *session, challenge,
                                  [&answer](Disposition disposition, transfer::NSURLCredentialRef credential) {
                                    ++answer.calls;
                                    answer.disposition = disposition;
                                    answer.credential = std::move(credential);
                                  });
    answer.log = linesOf(::testing::internal::GetCapturedStderr());
    return answer;
  }

  // The queue shared by every session that `decide` makes.
  std::shared_ptr<foundation::NSOperationQueue> queue = std::make_shared<foundation::NSOperationQueue>(1);
};

// Each case builds a fresh challenge, because a decision sets anchors on the challenge's trust and
// a reused trust would carry them into the next case.
TEST_F(TrustDecision, FollowsTheDecisionOrder) {
  struct Case {
    const char* what;
    std::string options;
    std::function<transfer::NSURLAuthenticationChallenge()> challenge;
    Disposition disposition;
    Credential credential;
    std::vector<std::string> logPrefixes;
  };
  // Factories rather than challenges, so that every case gets a trust no earlier case has changed.
  const auto good = [this] { return serverTrustChallenge(pki.goodServer(), pki.customAuthority()); };
  const auto system = [this] { return serverTrustChallenge(pki.systemServer(), pki.systemAuthority()); };
  const auto expired = [this] { return serverTrustChallenge(pki.expiredServer(), pki.customAuthority()); };
  const auto otherHost = [this] { return serverTrustChallenge(pki.otherHostServer(), pki.customAuthority()); };
  const auto otherAuthority = [this] {
    return serverTrustChallenge(pki.otherAuthorityServer(), pki.otherAuthority());
  };
  const auto weakKey = [this] { return serverTrustChallenge(pki.weakKeyServer(), pki.customAuthority()); };
  const auto sha1 = [this] { return serverTrustChallenge(pki.sha1Server(), pki.customAuthority()); };
  // A chain that only the system's anchors vouch for, presented under a chosen host spelling. A
  // cancellation shows the spelling matched the pin and the custom check refused the chain;
  // default handling shows it did not match.
  const auto systemNamed = [this](const std::string& host) {
    return [this, host] { return serverTrustChallenge(pki.systemServer(), pki.systemAuthority(), host); };
  };
  // A password challenge has no trust.
  const auto password = [] { return challengeWithoutTrust(transfer::NSURLAuthenticationMethodHTTPBasic); };
  const auto trustless = [] { return challengeWithoutTrust(transfer::NSURLAuthenticationMethodServerTrust); };
  // Cases match on this prefix, some adding the error code; the rest of the message varies with
  // the certificate.
  const std::string evaluationFailed = "[TransferBridge] Custom CA trust evaluation failed: Error Domain=SecTrustErrorDomain";

  // Beyond the decision order, the cases show that any one of several loaded authorities can vouch
  // ("two authorities"), that a pin with a port matches nothing, and that a "trusty" given as a
  // text is not true.
  const std::vector<Case> cases{
      // The package's own "trusty" comes first, whatever else the options say.
      {"trusty", R"({"trusty": true, "customCACerts": ["missing"]})", good, Disposition::UseCredential,
       Credential::ForTheTrust, {}},
      {"trusty, expired", R"({"trusty": true, "customCACerts": ["custom"]})", expired, Disposition::UseCredential,
       Credential::ForTheTrust, {}},
      {"trusty, password challenge", R"({"trusty": true})", password, Disposition::UseCredential, Credential::Any, {}},
      {"trusty as a number", R"({"trusty": 1})", good, Disposition::UseCredential, Credential::ForTheTrust, {}},
      {"trusty as a text is no Boolean", R"({"trusty": "true"})", good, Disposition::PerformDefaultHandling,
       Credential::ForTheTrust, {}},
      // The custom check.
      {"custom chain", R"({"customCACerts": ["custom"]})", good, Disposition::UseCredential, Credential::ForTheTrust, {}},
      {"system chain, system anchors off", R"({"customCACerts": ["custom"], "trustSystemCerts": false})", system,
       Disposition::CancelAuthenticationChallenge, Credential::None, {evaluationFailed + " Code=19 "}},
      {"system chain, system anchors by default off", R"({"customCACerts": ["custom"]})", system,
       Disposition::CancelAuthenticationChallenge, Credential::None, {evaluationFailed + " Code=19 "}},
      {"system chain, system anchors on", R"({"customCACerts": ["custom"], "trustSystemCerts": true})", system,
       Disposition::UseCredential, Credential::ForTheTrust, {}},
      {"custom chain, system anchors on", R"({"customCACerts": ["custom"], "trustSystemCerts": 1})", good,
       Disposition::UseCredential, Credential::ForTheTrust, {}},
      {"expired", R"({"customCACerts": ["custom"]})", expired, Disposition::CancelAuthenticationChallenge,
       Credential::None, {evaluationFailed + " Code=10 \"“127.0.0.1” certificate is not trusted: certificate has expired\""}},
      {"another host", R"({"customCACerts": ["custom"], "trustSystemCerts": true})", otherHost,
       Disposition::CancelAuthenticationChallenge, Credential::None, {evaluationFailed + " Code=64 "}},
      {"another authority", R"({"customCACerts": ["custom"]})", otherAuthority,
       Disposition::CancelAuthenticationChallenge, Credential::None, {evaluationFailed + " Code=19 "}},
      {"two authorities", R"({"customCACerts": ["other", "custom"]})", otherAuthority, Disposition::UseCredential,
       Credential::ForTheTrust, {}},
      {"weak key", R"({"customCACerts": ["custom"]})", weakKey, Disposition::CancelAuthenticationChallenge,
       Credential::None, {evaluationFailed + " Code=66 "}},
      {"SHA-1, system anchors on", R"({"customCACerts": ["custom"], "trustSystemCerts": true})", sha1,
       Disposition::CancelAuthenticationChallenge, Credential::None, {evaluationFailed + " Code=68 "}},
      {"trusty, weak key", R"({"trusty": true, "customCACerts": ["custom"]})", weakKey, Disposition::UseCredential,
       Credential::ForTheTrust, {}},
      // Pinned hosts.
      {"host not pinned", R"({"customCACerts": ["custom"], "pinnedHosts": ["files.example"]})", good,
       Disposition::PerformDefaultHandling, Credential::None, {}},
      // A pin holds for every spelling of its host: the custom check applies
      // (and refuses a chain that only the system's anchors vouch for).
      {"pinned host in other letter case", R"({"customCACerts": ["custom"], "pinnedHosts": ["localhost"]})",
       systemNamed("LOCALHOST"), Disposition::CancelAuthenticationChallenge, Credential::None, {evaluationFailed}},
      {"pinned host name in other letter case", R"({"customCACerts": ["custom"], "pinnedHosts": ["Files.Example"]})",
       systemNamed("files.example"), Disposition::CancelAuthenticationChallenge, Credential::None, {evaluationFailed}},
      {"pinned IPv6 written out", R"({"customCACerts": ["custom"], "pinnedHosts": ["::1"]})",
       systemNamed("0:0:0:0:0:0:0:1"), Disposition::CancelAuthenticationChallenge, Credential::None, {evaluationFailed}},
      {"pinned IPv6 in brackets, host shortened otherwise", R"({"customCACerts": ["custom"], "pinnedHosts": ["[0::1]"]})",
       systemNamed("::0:1"), Disposition::CancelAuthenticationChallenge, Credential::None, {evaluationFailed}},
      {"pinned IPv6, host in URL brackets", R"({"customCACerts": ["custom"], "pinnedHosts": ["::1"]})",
       systemNamed("[::0:1]"), Disposition::CancelAuthenticationChallenge, Credential::None, {evaluationFailed}},
      {"another IPv6 address", R"({"customCACerts": ["custom"], "pinnedHosts": ["::2"]})", systemNamed("::1"),
       Disposition::PerformDefaultHandling, Credential::None, {}},
      {"an IPv4 pin is no IPv6 host", R"({"customCACerts": ["custom"], "pinnedHosts": ["0.0.0.1"]})",
       systemNamed("::1"), Disposition::PerformDefaultHandling, Credential::None, {}},
      {"a host name is no address", R"({"customCACerts": ["custom"], "pinnedHosts": ["localhost"]})",
       systemNamed("127.0.0.1"), Disposition::PerformDefaultHandling, Credential::None, {}},
      {"pinned host with a port", R"({"customCACerts": ["custom"], "pinnedHosts": ["127.0.0.1:443"]})", good,
       Disposition::PerformDefaultHandling, Credential::None, {}},
      {"host pinned among non-texts", R"({"customCACerts": ["custom"], "pinnedHosts": [7, null, "127.0.0.1"]})", good,
       Disposition::UseCredential, Credential::ForTheTrust, {}},
      {"only non-texts pinned", R"({"customCACerts": ["custom"], "pinnedHosts": [7, {"h": "127.0.0.1"}]})", good,
       Disposition::PerformDefaultHandling, Credential::None, {}},
      {"pinned hosts empty: every host", R"({"customCACerts": ["custom"], "pinnedHosts": []})", system,
       Disposition::CancelAuthenticationChallenge, Credential::None, {evaluationFailed}},
      {"pinned hosts a text: every host", R"({"customCACerts": ["custom"], "pinnedHosts": "files.example"})", good,
       Disposition::UseCredential, Credential::ForTheTrust, {}},
      // Challenges the custom check does not take.
      {"password challenge", R"({"customCACerts": ["custom"]})", password, Disposition::PerformDefaultHandling,
       Credential::Any, {}},
      {"server trust without a trust", R"({"customCACerts": ["custom"]})", trustless,
       Disposition::PerformDefaultHandling, Credential::None, {}},
      {"custom certificates a text", R"({"customCACerts": "custom"})", good, Disposition::PerformDefaultHandling,
       Credential::ForTheTrust, {}},
      {"custom certificates empty", R"({"customCACerts": []})", good, Disposition::PerformDefaultHandling,
       Credential::ForTheTrust, {}},
      {"custom certificates an object", R"({"customCACerts": {"0": "custom"}})", good,
       Disposition::PerformDefaultHandling, Credential::ForTheTrust, {}},
      {"no options", R"({})", good, Disposition::PerformDefaultHandling, Credential::ForTheTrust, {}},
      // Certificate resources.
      {"a DER file", R"({"customCACerts": ["custom-der"]})", good, Disposition::UseCredential, Credential::ForTheTrust,
       {}},
      {"an untidy PEM file", R"({"customCACerts": ["custom-pem"]})", good, Disposition::UseCredential,
       Credential::ForTheTrust, {}},
      {"cer wins over pem", R"({"customCACerts": ["both"]})", otherAuthority,
       Disposition::CancelAuthenticationChallenge, Credential::None, {evaluationFailed}},
      {"pem after a broken cer and der", R"({"customCACerts": ["fallback"]})", otherAuthority,
       Disposition::UseCredential, Credential::ForTheTrust, {}},
      {"some names load", R"({"customCACerts": ["missing", "custom"]})", good, Disposition::UseCredential,
       Credential::ForTheTrust, {"[TransferBridge] Could not load certificate 'missing' from bundle"}},
      {"no name loads", R"({"customCACerts": ["missing", 7, "garbage", "notutf8", "notbase64", "../custom", "x/custom"]})",
       good, Disposition::CancelAuthenticationChallenge, Credential::None,
       {"[TransferBridge] Could not load certificate 'missing' from bundle",
        "[TransferBridge] Could not load certificate '7' from bundle",
        "[TransferBridge] Could not load certificate 'garbage' from bundle",
        "[TransferBridge] Could not load certificate 'notutf8' from bundle",
        "[TransferBridge] Could not load certificate 'notbase64' from bundle",
        "[TransferBridge] Could not load certificate '../custom' from bundle",
        "[TransferBridge] Could not load certificate 'x/custom' from bundle",
        R"([TransferBridge] customCACerts: none of ["missing",7,"garbage","notutf8","notbase64","../custom","x/custom"] could be loaded from the app bundle)"}},
  };

  for (const auto& c : cases) {
    // Built once here, so the credential can be compared below with this very challenge's trust.
    const auto challenge = c.challenge();
    const auto answer = decide(c.options, challenge);
    // Exactly one call, on every path, including the ones that cancel or fall back to default
    // handling.
    EXPECT_EQ(answer.calls, 1) << c.what;
    EXPECT_EQ(answer.disposition, c.disposition) << c.what;
    switch (c.credential) {
      case Credential::None:
        EXPECT_FALSE(answer.credential) << c.what;
        break;
      case Credential::ForTheTrust:
        ASSERT_TRUE(answer.credential) << c.what;
        // Compares the trust references: the credential must wrap the challenge's own trust, the
        // one that now carries the custom anchors.
        EXPECT_EQ(answer.credential->trust(), challenge.protectionSpace().serverTrust()) << c.what;
        break;
      case Credential::Any:
        break;
    }
    // An ASSERT, so the loop below never indexes past the shorter list; a wrong count stops the
    // whole test.
    ASSERT_EQ(answer.log.size(), c.logPrefixes.size()) << c.what << ": " << ::testing::PrintToString(answer.log);
    for (size_t i = 0; i < answer.log.size(); ++i) {
      // Compares prefixes only, since the messages carry certificate text after the part each case
      // fixes.
      EXPECT_TRUE(answer.log[i].starts_with(c.logPrefixes[i])) << c.what << ": " << answer.log[i];
    }
  }
}

// Shows that the anchors a decision sets stay on the trust of the challenge it decided, and that a
// new trust is not affected.
TEST_F(TrustDecision, TheCustomAnchorsStayOnTheChallengesOwnTrust) {
  const auto first = serverTrustChallenge(pki.goodServer(), pki.customAuthority());
  EXPECT_EQ(decide(R"({"customCACerts": ["custom"]})", first).disposition, Disposition::UseCredential);
  // One anchor, since one name was given and it loaded; anchors-only is on because
  // "trustSystemCerts" is absent.
  EXPECT_EQ(first.protectionSpace().serverTrust()->anchorCertificates().size(), 1u);
  EXPECT_TRUE(first.protectionSpace().serverTrust()->anchorCertificatesOnly());

  // A later challenge of another request starts from the system's anchors.
  const auto second = serverTrustChallenge(pki.goodServer(), pki.customAuthority());
  // A freshly built trust starts with no custom anchors, whatever an earlier decision set on
  // another trust.
  EXPECT_TRUE(second.protectionSpace().serverTrust()->anchorCertificates().empty());
  EXPECT_EQ(decide(R"({"customCACerts": ["custom"], "pinnedHosts": ["elsewhere"]})", second).disposition,
            Disposition::PerformDefaultHandling);
  // An unpinned host returns before any anchors are loaded or set, so the trust is left unchanged.
  EXPECT_TRUE(second.protectionSpace().serverTrust()->anchorCertificates().empty());
}

}  // namespace
}  // namespace quorin::filetransfer
