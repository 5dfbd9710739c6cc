#pragma once

// The certificate authorities that a request names in "customCACerts", read
// from the application package.
//
// Contract:
// - `loadCertificateFromBundle` tries the resource "<name>.cer", then
//   "<name>.der", then "<name>.pem" in the main bundle; the first file that
//   reads and makes a certificate wins. A file over 1 MiB is not read (it
//   counts as one that cannot be read). When none does, it logs
//   "Could not load certificate '<name>' from bundle" and answers null. Files
//   are read on every call; nothing is cached.
// - `derDataFromPEM` answers the DER bytes of a PEM certificate file: the
//   text between the first BEGIN line and the END line after it (text
//   outside them ignored, whatever its bytes; without a BEGIN line, the text
//   from the start), Base64-decoded with every character outside the Base64
//   alphabet ignored (line ends of any kind, blanks, tabs). It answers empty
//   when that text is not UTF-8 or not Base64.
//   It takes time in proportion to the length of the text.
// Threads: any.

#include <optional>
#include <string>

#include "foundation/NSData.h"
#include "security/SecCertificate.h"

namespace quorin::filetransfer {

security::SecCertificateRef loadCertificateFromBundle(const std::string& name);
std::optional<foundation::NSData> derDataFromPEM(const foundation::NSData& pem);

}  // namespace quorin::filetransfer
