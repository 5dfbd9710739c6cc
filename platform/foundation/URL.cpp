#include "foundation/URL.h"

#include <uriparser/Uri.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace foundation {

std::optional<URL> URL::URLWithString(const std::string& text) {
  UriUriA uri;
  const char* errorPos = nullptr;
  if (uriParseSingleUriA(&uri, text.c_str(), &errorPos) != URI_SUCCESS) return std::nullopt;
  const bool absolute = uri.scheme.first != nullptr;
  uriFreeUriMembersA(&uri);
  if (!absolute) return std::nullopt;
  return URL(text);
}

URL URL::fileURLWithPath(const std::string& path) {
  // uriparser needs at most 3 * length + 8 bytes for the encoded form.
  std::vector<char> buffer(path.size() * 3 + 8);
  uriUnixFilenameToUriStringA(path.c_str(), buffer.data());
  return URL(buffer.data());
}

std::string URL::scheme() const {
  const auto colon = text_.find(':');
  if (colon == std::string::npos) return {};
  std::string scheme = text_.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme;
}

std::optional<std::string> URL::path() const {
  if (!isFileURL()) return std::nullopt;
  std::vector<char> buffer(text_.size() + 1);
  if (uriUriStringToUnixFilenameA(text_.c_str(), buffer.data()) != URI_SUCCESS) return std::nullopt;
  return std::string(buffer.data());
}

}  // namespace foundation
