#pragma once

// Owning handle of an engine string (JSStringRef) and the conversions between
// engine strings and UTF-8 text.
// Threads: engine strings are plain immutable data; the handle may be created
// and released on any thread.

#include <JavaScriptCore/JavaScript.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace js {

// The longest string the engine holds, in UTF-16 units; creating a longer
// one ends the process.
inline constexpr std::size_t kMaximumTextLength = std::numeric_limits<std::int32_t>::max();

class JSStringHandle {
 public:
  // Takes ownership of a string the caller created or copied.
  explicit JSStringHandle(JSStringRef adopted) : string_(adopted) {}
  // Creates an engine string from UTF-8 bytes (which may hold zero bytes).
  explicit JSStringHandle(std::string_view utf8);
  ~JSStringHandle();

  JSStringHandle(const JSStringHandle&) = delete;
  JSStringHandle& operator=(const JSStringHandle&) = delete;
  JSStringHandle(JSStringHandle&& other) noexcept : string_(other.string_) { other.string_ = nullptr; }

  JSStringRef get() const { return string_; }
  // The text as UTF-8; unpaired surrogates become U+FFFD.
  std::string utf8() const;

 private:
  JSStringRef string_;
};

std::string toUTF8(JSStringRef string);
// The first `units` UTF-16 units of the text (all of it when it is shorter)
// as UTF-8, converting nothing beyond them; a surrogate pair that the limit
// would split is left out whole.
std::string toUTF8Prefix(JSStringRef string, size_t units);

}  // namespace js
