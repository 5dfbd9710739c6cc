/*
 * Parses with exceptions turned off, then rejects anything that is not an object; both error
 * messages include the whole input text.
 */
#include "appframework/CodeSignEntitlements.h"

#include <stdexcept>

namespace appframework {

CodeSignEntitlements CodeSignEntitlements::fromJSON(const std::string& text) {
  // With allow_exceptions false, malformed text yields a discarded value instead of throwing.
  auto entitlements = nlohmann::json::parse(text, nullptr, false);
  if (entitlements.is_discarded()) throw std::invalid_argument("code-sign entitlements are not JSON text: " + text);
  if (!entitlements.is_object()) throw std::invalid_argument("code-sign entitlements must be a JSON object: " + text);
  return CodeSignEntitlements(std::move(entitlements));
}

}  // namespace appframework
