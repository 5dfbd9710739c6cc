#include "foundation/URL.h"

#include <uriparser/Uri.h>

#include <algorithm>
#include <vector>

#include "foundation/ASCIILowercase.h"

namespace foundation {

namespace {

// The text of a parsed URI part, percent-decoded; empty for an absent part.
std::optional<std::string> decoded(const UriTextRangeA& range) {
  if (!range.first) return std::nullopt;
  std::string text(range.first, range.afterLast);
  text.resize(uriUnescapeInPlaceExA(text.data(), URI_FALSE, URI_BR_DONT_TOUCH) - text.data());
  return text;
}

// The parts of a URL that callers ask for, read once from the parsed text.
struct Components {
  bool parsed = false;
  bool hasAuthority = false;
  bool absolutePath = false;
  std::optional<std::string> host;
  std::optional<std::string> user;
  std::optional<std::string> port;
  std::vector<std::string> segments;
};

Components components(const std::string& text) {
  Components result;
  UriUriA uri;
  const char* errorPos = nullptr;
  if (uriParseSingleUriA(&uri, text.c_str(), &errorPos) != URI_SUCCESS) return result;
  result.parsed = true;
  // uriparser marks an authority that is present but empty ("file:///a") by a
  // host range whose pointers are set and equal.
  result.hasAuthority = uri.hostText.first != nullptr;
  result.absolutePath = uri.absolutePath == URI_TRUE || result.hasAuthority;
  if (result.hasAuthority) result.host = decoded(uri.hostText).value_or("");
  if (uri.userInfo.first) {
    UriTextRangeA name = uri.userInfo;
    name.afterLast = std::find(name.first, name.afterLast, ':');
    result.user = name.first == name.afterLast ? "" : decoded(name).value_or("");
  }
  if (uri.portText.first && uri.portText.first != uri.portText.afterLast) {
    result.port = std::string(uri.portText.first, uri.portText.afterLast);
  }
  for (auto* segment = uri.pathHead; segment; segment = segment->next) {
    result.segments.push_back(decoded(segment->text).value_or(""));
  }
  uriFreeUriMembersA(&uri);
  return result;
}

}  // namespace

std::optional<URL> URL::URLWithString(const std::string& text) {
  // The parser reads up to a zero byte and would take the text before it.
  if (text.find('\0') != std::string::npos) return std::nullopt;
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

std::string URL::absoluteStringWithoutUserInfo() const {
  UriUriA uri;
  const char* errorPos = nullptr;
  if (uriParseSingleUriA(&uri, text_.c_str(), &errorPos) != URI_SUCCESS) return text_;
  std::string text = text_;
  if (uri.userInfo.first) {
    // The user information ends at the "@" that the range leaves out.
    const auto start = static_cast<size_t>(uri.userInfo.first - text_.c_str());
    text.erase(start, static_cast<size_t>(uri.userInfo.afterLast - uri.userInfo.first) + 1);
  }
  uriFreeUriMembersA(&uri);
  return text;
}

std::string URL::scheme() const {
  const auto colon = text_.find(':');
  if (colon == std::string::npos) return {};
  return asciiLowercased(text_.substr(0, colon));
}

std::optional<std::string> URL::path() const {
  if (!isFileURL()) return std::nullopt;
  const auto parts = components(text_);
  if (!parts.parsed || !parts.absolutePath) return std::nullopt;
  std::string path;
  for (const auto& segment : parts.segments) {
    path.push_back('/');
    path += segment;
  }
  if (path.empty()) path.push_back('/');
  if (path.find('\0') != std::string::npos) return std::nullopt;
  return path;
}

std::optional<std::string> URL::host() const {
  return components(text_).host;
}

std::optional<std::string> URL::user() const { return components(text_).user; }

std::optional<std::string> URL::port() const { return components(text_).port; }

std::string URL::pathExtension() const {
  const auto parts = components(text_);
  if (parts.segments.empty()) return {};
  const std::string& last = parts.segments.back();
  const auto dot = last.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == last.size()) return {};
  return last.substr(dot + 1);
}

URL URL::URLByAppendingPathComponent(const std::string& component) const {
  std::vector<char> buffer(component.size() * 6 + 1);
  char* end = uriEscapeExA(component.data(), component.data() + component.size(), buffer.data(), URI_FALSE,
                                 URI_FALSE);
  std::string text = text_;
  if (text.empty() || text.back() != '/') text += '/';
  return URL(text + std::string(buffer.data(), static_cast<std::size_t>(end - buffer.data())));
}

}  // namespace foundation
