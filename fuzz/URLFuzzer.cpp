// The URL parser on arbitrary text: every component of a URL it accepts, and
// a local path's file URL, which must name that same path again.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/URL.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (const auto url = foundation::URL::URLWithString(text)) {
    url->absoluteStringWithoutUserInfo();
    url->host();
    url->pathExtension();
    if (const auto path = url->path(); path && path->find('\0') != std::string::npos) std::abort();
    url->URLByAppendingPathComponent(text).path();
  }
  if (!text.empty() && text.front() == '/' && text.find('\0') == std::string::npos) {
    if (foundation::URL::fileURLWithPath(text).path() != text) std::abort();
  }
  return 0;
}
