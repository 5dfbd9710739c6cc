#pragma once

// A URL value, as the platform's NSURL: an absolute URL string, compared by
// its text. File URLs convert to and from local paths with percent-encoding.
// Immutable; safe to copy and share between threads.

#include <optional>
#include <string>

namespace foundation {

class URL {
 public:
  // Parses an absolute URL; answers empty when the text is not one.
  static std::optional<URL> URLWithString(const std::string& text);
  // The file URL of an absolute local path.
  static URL fileURLWithPath(const std::string& path);

  const std::string& absoluteString() const { return text_; }
  // The scheme in lower case ("file", "https", ...).
  std::string scheme() const;
  bool isFileURL() const { return scheme() == "file"; }
  // The local path of a file URL, percent-decoded; empty for other URLs.
  std::optional<std::string> path() const;

  bool operator==(const URL&) const = default;

 private:
  explicit URL(std::string text) : text_(std::move(text)) {}

  std::string text_;
};

}  // namespace foundation
