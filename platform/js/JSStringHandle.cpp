#include "js/JSStringHandle.h"

#include <algorithm>
#include <utility>

#include "js/UTF8.h"

namespace js {

namespace {

// Walks UTF-8 as the engine writes it (well formed) for at most `units`
// UTF-16 units; answers the bytes walked and the units they hold.
std::pair<size_t, size_t> walkUnits(std::string_view utf8, size_t units) {
  size_t bytes = 0;
  size_t walked = 0;
  while (bytes < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[bytes]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const size_t width = length == 4 ? 2 : 1;
    if (walked + width > units) break;
    bytes += length;
    walked += width;
  }
  return {bytes, walked};
}

}  // namespace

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
  return toUTF8Prefix(string, JSStringGetLength(string));
}

std::string toUTF8Prefix(JSStringRef string, size_t units) {
  units = std::min(units, JSStringGetLength(string));
  // The engine converts straight from its own storage, as far as the buffer
  // goes: a unit takes at most three bytes (a surrogate pair four for two).
  // A short text converts on the stack and then fits the string's own
  // storage, so it costs no allocation; a longer one exactly one.
  constexpr size_t kStackUnits = 40;
  char stack[3 * kStackUnits + 1];
  std::string heap;
  if (units > kStackUnits) heap.resize(3 * units + 1);
  char* const buffer = heap.empty() ? stack : heap.data();
  const size_t written = JSStringGetUTF8CString(string, buffer, 3 * units + 1);
  const auto [bytes, walked] = walkUnits(std::string_view(buffer, written > 0 ? written - 1 : 0), units);
  if (walked == units || (walked + 1 == units && bytes + 1 < written)) {
    if (heap.empty()) return std::string(buffer, bytes);
    heap.resize(bytes);
    return heap;
  }
  // The engine stops at an unpaired surrogate; only a string of 16-bit units
  // holds one, and its units are then at hand without a conversion.
  const auto* characters = reinterpret_cast<const char16_t*>(JSStringGetCharactersPtr(string));
  return utf8FromUTF16(std::u16string_view(characters, units));
}

}  // namespace js
