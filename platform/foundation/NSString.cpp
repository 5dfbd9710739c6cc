#include "foundation/NSString.h"

#include <unicode/ustring.h>

#include <limits>

namespace foundation {

std::optional<std::string> stringWithUTF8Data(const NSData& data) {
  if (data.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
  // Measuring the UTF-16 length is enough: ICU reports an ill-formed sequence
  // while it measures.
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  u_strFromUTF8(nullptr, 0, &length, reinterpret_cast<const char*>(data.data()), static_cast<int32_t>(data.size()),
                &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && status != U_STRING_NOT_TERMINATED_WARNING && U_FAILURE(status)) {
    return std::nullopt;
  }
  return std::string(data.begin(), data.end());
}

}  // namespace foundation
