#pragma once

// A URL value, as the platform's NSURL: an absolute URL string, compared by
// its text. File URLs convert to and from local paths with percent-encoding.
// The components (host, path, path extension) come from the text parsed by
// liburiparser, percent-decoded.
// Immutable; safe to copy and share between threads.

#include <optional>
#include <string>

namespace foundation {

class URL {
 public:
  // Parses an absolute URL; answers empty when the text is not one (a text
  // holding a zero byte never is).
  static std::optional<URL> URLWithString(const std::string& text);
  // The file URL of an absolute local path.
  static URL fileURLWithPath(const std::string& path);

  const std::string& absoluteString() const { return text_; }
  // The text without the user information ("user:password@"), for messages
  // that must not repeat a password.
  std::string absoluteStringWithoutUserInfo() const;
  // The scheme in lower case ("file", "https", ...).
  std::string scheme() const;
  bool isFileURL() const { return scheme() == "file"; }
  // The local path of a file URL, percent-decoded; empty for other URLs and
  // for a path that decodes to a zero byte, which no local path can hold.
  // The host, if any, is not part of the path.
  std::optional<std::string> path() const;
  // The host, percent-decoded; empty when the URL has no authority. A URL
  // such as "file:///a" has an authority with an empty host.
  std::optional<std::string> host() const;
  // The user name of the user information ("user:password@"),
  // percent-decoded; empty when the URL has no user information, "" when it
  // has one without a name ("file://@/a", "file://:pw@/a").
  std::optional<std::string> user() const;
  // The port as written; empty when the URL names none ("file://:/a" names none).
  std::optional<std::string> port() const;
  // The extension of the last path segment (after its last full stop, as
  // long as the segment has more than that), percent-decoded; "" when none.
  std::string pathExtension() const;
  // This URL with one more path segment (percent-encoded), as
  // URLByAppendingPathComponent:.
  URL URLByAppendingPathComponent(const std::string& component) const;

  bool operator==(const URL&) const = default;

 private:
  explicit URL(std::string text) : text_(std::move(text)) {}

  std::string text_;
};

}  // namespace foundation
