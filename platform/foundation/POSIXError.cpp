#include "foundation/POSIXError.h"

#include <cstring>

namespace foundation {

NSError posixError(int code, const std::string& action, const std::string& path) {
  // E.g. ENOENT, "remove", "/tmp/x" gives: cannot remove "/tmp/x": No such file or directory.
  return NSError(NSPOSIXErrorDomain, code, "cannot " + action + " \"" + path + "\": " + std::strerror(code));
}

}  // namespace foundation
