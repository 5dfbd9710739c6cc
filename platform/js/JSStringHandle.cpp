#include "js/JSStringHandle.h"

#include <unicode/ustring.h>

#include <vector>

namespace js {

namespace {
constexpr UChar32 kReplacementCharacter = 0xFFFD;
}

JSStringHandle::JSStringHandle(std::string_view utf8) {
  // Ill-formed input never fails: each maximal ill-formed subsequence
  // becomes one U+FFFD, the Unicode standard's practice that ICU follows.
  std::vector<UChar> units(utf8.size() + 1);
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(units.data(), static_cast<int32_t>(units.size()), &length, utf8.data(),
                       static_cast<int32_t>(utf8.size()), kReplacementCharacter, nullptr, &status);
  if (U_FAILURE(status)) length = 0;
  string_ = JSStringCreateWithCharacters(reinterpret_cast<const JSChar*>(units.data()), static_cast<size_t>(length));
}

JSStringHandle::~JSStringHandle() {
  if (string_) JSStringRelease(string_);
}

std::string JSStringHandle::utf8() const {
  return toUTF8(string_);
}

std::string toUTF8(JSStringRef string) {
  const auto* units = reinterpret_cast<const UChar*>(JSStringGetCharactersPtr(string));
  const auto count = static_cast<int32_t>(JSStringGetLength(string));
  std::string out(static_cast<size_t>(count) * 3, '\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, units, count, kReplacementCharacter,
                     nullptr, &status);
  if (U_FAILURE(status)) return {};
  out.resize(static_cast<size_t>(length));
  return out;
}

}  // namespace js
