#include "file-transfer/CertificateLoading.h"

#include <array>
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

}  // namespace

std::optional<foundation::NSData> derDataFromPEM(const foundation::NSData& pem) {
  const auto text = foundation::stringWithUTF8Data(pem);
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
