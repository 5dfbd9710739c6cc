/*
 * Builds the scaled photo address by adding the size as a query parameter ahead of any fragment.
 */
#include "signin/SignInProfile.h"

namespace signin {

std::optional<std::string> SignInProfile::imageURL(unsigned dimension) const {
  if (!photoURL || photoURL->empty()) return std::nullopt;
  const auto fragment = photoURL->find('#');
  std::string address = photoURL->substr(0, fragment);
  // For example, "p?x=1#f" at 64 gives "p?x=1&sz=64#f".
  address += address.find('?') == std::string::npos ? '?' : '&';
  address += "sz=" + std::to_string(dimension);
  if (fragment != std::string::npos) address += photoURL->substr(fragment);
  return address;
}

}  // namespace signin
