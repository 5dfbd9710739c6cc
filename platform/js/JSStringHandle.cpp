#include "js/JSStringHandle.h"

#include "js/UTF8.h"

namespace js {

JSStringHandle::JSStringHandle(std::string_view utf8) {
  const std::u16string units = utf16FromUTF8(utf8);
  string_ = JSStringCreateWithCharacters(reinterpret_cast<const JSChar*>(units.data()), units.size());
}

JSStringHandle::~JSStringHandle() {
  if (string_) JSStringRelease(string_);
}

std::string JSStringHandle::utf8() const {
  return toUTF8(string_);
}

std::string toUTF8(JSStringRef string) {
  const auto* units = reinterpret_cast<const char16_t*>(JSStringGetCharactersPtr(string));
  return utf8FromUTF16(std::u16string_view(units, JSStringGetLength(string)));
}

}  // namespace js
