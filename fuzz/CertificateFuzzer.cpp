// Certificate files from the application package, as the transfer's trust
// decision reads them: the bytes of a .cer or .der file, and a .pem file's
// text turned into DER first. Either gives a certificate or nothing.

#include <cstdint>

#include "file-transfer/CertificateLoading.h"
#include "security/SecCertificate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const foundation::NSData file(data, data + size);
  security::SecCertificateCreateWithData(file);
  if (const auto der = quorin::filetransfer::derDataFromPEM(file)) security::SecCertificateCreateWithData(*der);
  return 0;
}
