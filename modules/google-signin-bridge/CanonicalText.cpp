#include "google-signin-bridge/CanonicalText.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace quorin::googlesignin {

namespace {

// Texts reaching here are well-formed UTF-8; should one not be, ICU's
// replacement of the ill-formed bytes still compares it reliably.
icu::UnicodeString normalized(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  const auto source = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  if (U_FAILURE(status)) return source;
  auto result = nfc->normalize(source, status);
  return U_FAILURE(status) ? source : result;
}

}  // namespace

bool canonicallyEqual(std::string_view a, std::string_view b) {
  if (a == b) return true;
  return normalized(a) == normalized(b);
}

}  // namespace quorin::googlesignin
