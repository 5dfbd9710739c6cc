#include "file-transfer/CertificateLoading.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "foundation/NSBundle.h"
#include "foundation/NSString.h"
#include "transfer/TransferLog.h"

namespace quorin::filetransfer {

namespace {

// `text` with every occurrence of `part` left out, in one pass over it.
std::string withoutEvery(std::string_view text, std::string_view part) {
  std::string kept;
  kept.reserve(text.size());
  size_t start = 0;
  for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, start)) {
    kept.append(text.substr(start, at - start));
    start = at + part.size();
  }
  kept.append(text.substr(start));
  return kept;
}

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view whitespace = " \t\n\r\v\f";
  const auto first = text.find_first_not_of(whitespace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(whitespace) - first + 1);
}

// The part of a PEM file between its first BEGIN line and the END line after
// it. Tools write text around the markers (`openssl x509 -subject -issuer`
// its "subject=" and "issuer=" lines, people a "#" comment), which OpenSSL's
// own reader ignores, and so does this.
foundation::NSData betweenMarkers(const foundation::NSData& pem) {
  constexpr std::string_view begin = "-----BEGIN CERTIFICATE-----";
  constexpr std::string_view end = "-----END CERTIFICATE-----";
  const std::string_view text(reinterpret_cast<const char*>(pem.data()), pem.size());
  const auto found = text.find(begin);
  const size_t start = found == std::string_view::npos ? 0 : found + begin.size();
  const size_t stop = std::min(text.find(end, start), text.size());
  return foundation::NSData(pem.begin() + static_cast<std::ptrdiff_t>(start),
                            pem.begin() + static_cast<std::ptrdiff_t>(stop));
}

}  // namespace

std::optional<foundation::NSData> derDataFromPEM(const foundation::NSData& pem) {
  const auto text = foundation::stringWithUTF8Data(betweenMarkers(pem));
  if (!text) return std::nullopt;
  std::string body = withoutEvery(*text, "-----BEGIN CERTIFICATE-----");
  body = withoutEvery(body, "-----END CERTIFICATE-----");
  body = withoutEvery(body, "\n");
  body = withoutEvery(body, "\r");
  return foundation::base64DecodedData(trimmed(body));
}

security::SecCertificateRef loadCertificateFromBundle(const std::string& name) {
  const auto bundle = foundation::NSBundle::mainBundle();
  for (const std::string extension : std::array{"cer", "der", "pem"}) {
    const auto path = bundle->pathForResource(name, extension);
    if (!path) continue;
    // No certificate comes near 1 MiB; a larger file counts as unreadable.
    auto data = foundation::dataWithContentsOfFile(*path, 1 << 20);
    if (!data) continue;
    if (extension == "pem") {
      data = derDataFromPEM(*data);
      if (!data) continue;
    }
    if (auto certificate = security::SecCertificateCreateWithData(*data)) return certificate;
  }
  transfer::TransferLog("Could not load certificate '" + name + "' from bundle");
  return nullptr;
}

}  // namespace quorin::filetransfer
