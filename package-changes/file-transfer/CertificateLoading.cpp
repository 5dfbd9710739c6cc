#include "file-transfer/CertificateLoading.h"

#include <array>
#include <string_view>

#include "foundation/NSBundle.h"
#include "foundation/NSString.h"
#include "transfer/TransferLog.h"

namespace quorin::file_transfer {

namespace {

void removeEvery(std::string& text, std::string_view part) {
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

std::string trimmed(const std::string& text) {
  constexpr std::string_view whitespace = " \t\n\r\v\f";
  const auto first = text.find_first_not_of(whitespace);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(whitespace) - first + 1);
}

}  // namespace

std::optional<foundation::NSData> derDataFromPEM(const foundation::NSData& pem) {
  auto text = foundation::stringWithUTF8Data(pem);
  if (!text) return std::nullopt;
  removeEvery(*text, "-----BEGIN CERTIFICATE-----");
  removeEvery(*text, "-----END CERTIFICATE-----");
  removeEvery(*text, "\n");
  removeEvery(*text, "\r");
  return foundation::base64DecodedData(trimmed(*text));
}

security::SecCertificateRef loadCertificateFromBundle(const std::string& name) {
  const auto bundle = foundation::NSBundle::mainBundle();
  for (const std::string extension : std::array{"cer", "der", "pem"}) {
    const auto path = bundle->pathForResource(name, extension);
    if (!path) continue;
    auto data = foundation::dataWithContentsOfFile(*path);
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

}  // namespace quorin::file_transfer
