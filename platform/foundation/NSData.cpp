/*
 * Reads a file's bytes under a length cap, and decodes Base64 text through OpenSSL's streaming
 * decoder after stripping every character outside the alphabet.
 */
#include "foundation/NSData.h"

#include <openssl/evp.h>

#include <filesystem>
#include <limits>
#include <memory>

#include "foundation/BoundedRead.h"

namespace foundation {

namespace {

bool isBase64Character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' ||
         c == '=';
}

}  // namespace

std::optional<NSData> dataWithContentsOfFile(const std::string& path, size_t maximumLength) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  const auto read = readBounded(path, maximumLength);
  const auto* bytes = std::get_if<std::string>(&read);
  // Any result of readBounded other than a string answers empty.
  if (!bytes) return std::nullopt;
  return NSData(bytes->begin(), bytes->end());
}

std::optional<NSData> base64DecodedData(std::string_view text) {
  std::string alphabetOnly;
  alphabetOnly.reserve(text.size());
  for (char c : text) {
    if (isBase64Character(c)) alphabetOnly += c;
  }
  // Only whole four-character groups go on: eight kept characters pass, seven answer empty.
  if (alphabetOnly.size() % 4 != 0) return std::nullopt;

  std::unique_ptr<EVP_ENCODE_CTX, decltype(&EVP_ENCODE_CTX_free)> context(EVP_ENCODE_CTX_new(), &EVP_ENCODE_CTX_free);
  if (!context) return std::nullopt;
  EVP_DecodeInit(context.get());
  // EVP_DecodeUpdate takes an int length.
  if (alphabetOnly.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return std::nullopt;
  // Each group yields at most three bytes, plus three bytes of slack. Example: 8 characters
  // reserve 9 bytes.
  NSData decoded(alphabetOnly.size() / 4 * 3 + 3);
  int written = 0;
  if (EVP_DecodeUpdate(context.get(), decoded.data(), &written,
                       reinterpret_cast<const unsigned char*>(alphabetOnly.data()),
                       static_cast<int>(alphabetOnly.size())) < 0) {
    return std::nullopt;
  }
  int tail = 0;
  if (EVP_DecodeFinal(context.get(), decoded.data() + written, &tail) < 0) return std::nullopt;
  // Shrinks to what was decoded: a final group ending in one '=' adds two bytes, not three.
  decoded.resize(static_cast<size_t>(written + tail));
  return decoded;
}

}  // namespace foundation
