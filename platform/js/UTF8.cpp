#include "js/UTF8.h"

#include <unicode/ustring.h>

#include <type_traits>

namespace js {

namespace {

constexpr UChar32 kReplacementCharacter = 0xFFFD;

// Most texts that cross the bridge (identifiers, tokens, names) are ASCII,
// which converts unit for unit without the general conversion's setup.
template <class Unit>
bool isASCII(std::basic_string_view<Unit> text) {
  Unit any = 0;
  for (const Unit unit : text) any |= unit;
  return static_cast<std::make_unsigned_t<Unit>>(any) < 0x80;
}

}  // namespace

std::u16string utf16FromUTF8(std::string_view utf8) {
  if (isASCII(utf8)) return std::u16string(utf8.begin(), utf8.end());
  std::u16string units(utf8.size(), u'\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(units.data(), static_cast<int32_t>(units.size()), &length, utf8.data(),
                       static_cast<int32_t>(utf8.size()), kReplacementCharacter, nullptr, &status);
  if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return {};
  units.resize(static_cast<size_t>(length));
  return units;
}

std::string utf8FromUTF16(std::u16string_view utf16) {
  if (isASCII(utf16)) return std::string(utf16.begin(), utf16.end());
  std::string out(utf16.size() * 3, '\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, utf16.data(),
                     static_cast<int32_t>(utf16.size()), kReplacementCharacter, nullptr, &status);
  if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return {};
  out.resize(static_cast<size_t>(length));
  return out;
}

std::string wellFormedUTF8(std::string_view utf8) {
  return utf8FromUTF16(utf16FromUTF8(utf8));
}

}  // namespace js
