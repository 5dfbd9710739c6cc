/*
 * Builds the button's props records: the default record from fresh, clean cached props, and each
 * later record from its source record and an update's raw props, key by key through parseProp.
 * Handing on a source's cached prop pointer is what lets the component view see an unchanged prop
 * by pointer identity; only a new pointer counts as a change. The key filter goes to the base
 * ViewProps constructor along with the source and raw props.
 */
#include "google-signin-bridge/generated/HybridGoogleSignInButtonProps.h"

#include <array>
#include <stdexcept>

#include "bridge/Convert.h"
#include "google-signin-bridge/generated/Fnv1a.h"
#include "google-signin-bridge/generated/HybridGoogleSignInButtonSpec.h"
#include "google-signin-bridge/generated/JSCallable.h"
#include "js/Access.h"
#include "js/Values.h"

namespace quorin::googlesignin {

namespace {

// A default cached prop has no JavaScript value, so parseProp's strict-equality shortcut cannot
// match it, and the first value a key receives is always converted.
template <class T>
std::shared_ptr<const CachedProp<T>> defaultProp(T value) {
  return std::make_shared<const CachedProp<T>>(CachedProp<T>{std::move(value), std::nullopt, false});
}

// Steps 1 to 5 for one key: share the source's cached prop, or convert.
template <class T, class Conversion>
std::shared_ptr<const CachedProp<T>> parseProp(const std::string& componentName, const runtime::RawProps& rawProps,
                                               const char* key, bool functionProp,
                                               const std::shared_ptr<const CachedProp<T>>& source,
                                               Conversion convert) {
  try {
    // A null entry means the key is absent from this update; returning the source pointer itself
    // keeps the prop unchanged for the component view.
    const runtime::RawValue* raw = rawProps.at(key);
    if (!raw) return source;
    JSContextRef ctx = rawProps.context();
    JSValueRef value = raw->jsValue();
    // For onPress and hybridRef the incoming object is unwrapped to its "f" property, so a new
    // wrapper object around the same function still matches the cached value.
    if (functionProp) value = js::getProperty(ctx, js::asObject(ctx, value), "f");
    // A cached value that is no longer valid is never compared, so the key falls through to a
    // fresh conversion.
    if (source->jsValue && source->jsValue->isValid() && source->jsValue->strictEquals(ctx, value)) return source;
    T converted = convert(ctx, value);
    return std::make_shared<const CachedProp<T>>(CachedProp<T>{std::move(converted), CachedJSValue::make(ctx, value), true});
  } catch (const std::exception& failure) {
    // Example: a failure with the message "bad" while parsing "size" for component
    // "GoogleSignInButton" is rethrown as "GoogleSignInButton.size: bad".
    throw std::runtime_error(componentName + "." + key + ": " + failure.what());
  }
}

template <class T>
T convertWith(JSContextRef ctx, JSValueRef value) {
  return bridge::Convert<T>::fromJS(ctx, value);
}

// Undefined under "f" gives an empty HybridRef, which the component treats as absent; any other
// value must convert to a callable that takes the button interface.
HybridGoogleSignInButtonProps::HybridRef hybridRefFromJS(JSContextRef ctx, JSValueRef value) {
  if (JSValueIsUndefined(ctx, value)) return {};
  return callableFromJS<std::shared_ptr<HybridGoogleSignInButtonSpec>>(ctx, value);
}

}  // namespace

HybridGoogleSignInButtonProps::HybridGoogleSignInButtonProps()
    : colorScheme(defaultProp(GoogleSignInButtonColorScheme::light)),
      size(defaultProp(GoogleSignInButtonNativeSize::standard)),
      disabled(defaultProp(false)),
      contentAlignment(defaultProp(std::optional<GoogleSignInButtonContentAlignment>())),
      onPress(defaultProp(std::function<void()>())),
      hybridRef(defaultProp(HybridRef())) {}

HybridGoogleSignInButtonProps::HybridGoogleSignInButtonProps(const std::string& componentName,
                                                             const HybridGoogleSignInButtonProps& sourceProps,
                                                             const runtime::RawProps& rawProps)
    : ViewProps(componentName, sourceProps, rawProps, filterObjectKeys),
      colorScheme(parseProp(componentName, rawProps, "colorScheme", false, sourceProps.colorScheme,
                            convertWith<GoogleSignInButtonColorScheme>)),
      size(parseProp(componentName, rawProps, "size", false, sourceProps.size,
                     convertWith<GoogleSignInButtonNativeSize>)),
      disabled(parseProp(componentName, rawProps, "disabled", false, sourceProps.disabled, convertWith<bool>)),
      contentAlignment(parseProp(componentName, rawProps, "contentAlignment", false, sourceProps.contentAlignment,
                                 convertWith<std::optional<GoogleSignInButtonContentAlignment>>)),
      onPress(parseProp(componentName, rawProps, "onPress", true, sourceProps.onPress,
                        convertWith<std::function<void()>>)),
      hybridRef(parseProp(componentName, rawProps, "hybridRef", true, sourceProps.hybridRef, hybridRefFromJS)) {}

bool HybridGoogleSignInButtonProps::filterObjectKeys(std::string_view key) {
  static constexpr std::array keys{fnv1a("colorScheme"), fnv1a("size"),    fnv1a("disabled"),
                                   fnv1a("contentAlignment"), fnv1a("onPress"), fnv1a("hybridRef")};
  // Only hashes are compared, not the strings, by a linear scan over the six constants; an empty
  // key is rejected before hashing.
  if (key.empty()) return false;
  const uint64_t hash = fnv1a(key);
  for (uint64_t candidate : keys) {
    if (candidate == hash) return true;
  }
  return false;
}

const std::shared_ptr<const HybridGoogleSignInButtonProps>& HybridGoogleSignInButtonProps::defaultSharedProps() {
  // The function-local static is built once, on the first call, with the thread-safe
  // initialization C++ guarantees, and lives for the rest of the process.
  static const auto props = std::make_shared<const HybridGoogleSignInButtonProps>();
  return props;
}

}  // namespace quorin::googlesignin
