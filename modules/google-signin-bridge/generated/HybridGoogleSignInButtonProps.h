#pragma once

// The props record of the "GoogleSignInButton" component: the generic view
// props and six cached props, each shared by every record that carries the
// same value.
//
// Contract:
// - Keys, in order: "colorScheme" and "size" (strings of their
//   enumerations), "disabled" (a Boolean), "contentAlignment" (undefined for
//   absent, or a string), "onPress" (an object holding a function under "f")
//   and "hybridRef" (an object holding undefined or a function under "f").
// - Construction from a source record and parsed raw props, key by key: a
//   key not present shares the source's cached prop; a value strictly equal
//   (===) to the source's still valid cached JavaScript value shares it too
//   (for function props the function under "f" is compared, not the object
//   around it); otherwise the value is converted into a new cached prop,
//   marked dirty. A failure is a std::runtime_error "GoogleSignInButton.<key>:
//   <the failure's own message>".
// - The default props (one per process, made on first use) hold light,
//   standard, not disabled, absent alignment, no onPress, no hybridRef; none
//   dirty, no JavaScript values.
// - The key filter answers whether a key's FNV-1a hash is one of the six
//   keys' hashes.
// Threads: built on the JavaScript thread; immutable and shareable after.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "google-signin-bridge/generated/CachedJSValue.h"
#include "google-signin-bridge/generated/GoogleSignInButtonColorScheme.h"
#include "google-signin-bridge/generated/GoogleSignInButtonContentAlignment.h"
#include "google-signin-bridge/generated/GoogleSignInButtonNativeSize.h"
#include "runtime/RawProps.h"
#include "runtime/ViewProps.h"

namespace quorin::googlesignin {

class HybridGoogleSignInButtonSpec;

// One prop's value as the view layer passes it around.
template <class T>
struct CachedProp {
  T value;
  std::optional<CachedJSValue> jsValue;
  bool isDirty = false;
};

class HybridGoogleSignInButtonProps : public runtime::ViewProps {
 public:
  // Empty when absent.
  using HybridRef = std::function<void(std::shared_ptr<HybridGoogleSignInButtonSpec>)>;

  HybridGoogleSignInButtonProps();
  HybridGoogleSignInButtonProps(const std::string& componentName, const HybridGoogleSignInButtonProps& sourceProps,
                                const runtime::RawProps& rawProps);

  static bool filterObjectKeys(std::string_view key);
  static const std::shared_ptr<const HybridGoogleSignInButtonProps>& defaultSharedProps();

  std::shared_ptr<const CachedProp<GoogleSignInButtonColorScheme>> colorScheme;
  std::shared_ptr<const CachedProp<GoogleSignInButtonNativeSize>> size;
  std::shared_ptr<const CachedProp<bool>> disabled;
  std::shared_ptr<const CachedProp<std::optional<GoogleSignInButtonContentAlignment>>> contentAlignment;
  std::shared_ptr<const CachedProp<std::function<void()>>> onPress;
  std::shared_ptr<const CachedProp<HybridRef>> hybridRef;
};

}  // namespace quorin::googlesignin
