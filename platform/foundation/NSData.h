#pragma once

// Bytes read from files and decoded from Base64, as the platform's NSData.
//
// Contract: `dataWithContentsOfFile` answers the whole contents of a regular
// file, or empty when it cannot be read or holds more than `maximumLength`
// bytes (it then reads no more than that). `base64DecodedData` skips every
// character outside the Base64 alphabet (blanks, tabs, line breaks, anything
// else) and decodes the rest; it answers empty when what remains is not valid
// Base64 (a length that is not a whole number of groups, padding inside the
// text).
// Threads: any; no state.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

using NSData = std::vector<std::uint8_t>;

std::optional<NSData> dataWithContentsOfFile(const std::string& path,
                                             size_t maximumLength = std::numeric_limits<size_t>::max());
std::optional<NSData> base64DecodedData(std::string_view text);

}  // namespace foundation
