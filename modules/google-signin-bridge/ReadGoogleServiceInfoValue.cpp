/*
 * Locates GoogleService-Info.plist in the main bundle, loads it as a dictionary and returns the
 * string under the key. It gives nothing at any step that fails.
 */
#include "google-signin-bridge/ReadGoogleServiceInfoValue.h"

#include "foundation/NSBundle.h"
#include "foundation/PropertyListDictionary.h"

namespace quorin::googlesignin {

std::optional<std::string> readGoogleServiceInfoValue(const std::string& key) {
  const auto url = foundation::NSBundle::mainBundle()->URLForResource("GoogleService-Info", "plist");
  if (!url || !url->path()) return std::nullopt;
  const auto plist = foundation::PropertyListDictionary::contentsOfFile(*url->path());
  if (!plist) return std::nullopt;
  return plist->stringForKey(key);
}

}  // namespace quorin::googlesignin
