#pragma once

// The system's anchor certificates: the machine's CA store, the PEM file that
// OpenSSL uses by default (/usr/lib/ssl/cert.pem on Debian), or the file named
// by the environment variable SSL_CERT_FILE when it is set.
//
// Contract: `systemAnchorCertificates` answers every certificate of that file
// (none when it is missing or unreadable). The file is read again only when
// the path changes.
// Threads: any.

#include <memory>
#include <vector>

#include "security/SecCertificate.h"

namespace security {

std::shared_ptr<const std::vector<SecCertificateRef>> systemAnchorCertificates();

}  // namespace security
