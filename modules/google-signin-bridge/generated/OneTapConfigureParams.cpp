/*
 * Reads the configure argument from a JavaScript object, converting each listed key with its own
 * Convert specialisation.
 */
#include "google-signin-bridge/generated/OneTapConfigureParams.h"

#include "js/PropertyNames.h"

namespace {

template <class T>
T read(JSContextRef ctx, JSObjectRef object, const char* key) {
  // Looks the key up on the object and hands the value to Convert<T>. A conversion failure
  // propagates unchanged and ends the whole read at this key.
  return bridge::Convert<T>::fromJS(ctx, js::getProperty(ctx, object, js::propertyName(key)));
}

}  // namespace

quorin::googlesignin::OneTapConfigureParams bridge::Convert<quorin::googlesignin::OneTapConfigureParams>::fromJS(
    JSContextRef ctx, JSValueRef value) {
  using namespace quorin::googlesignin;
  // A value that is not an object fails here, before any key is read.
  JSObjectRef object = js::asObject(ctx, value);
  // Braced initialisation reads the keys in declaration order.
  return OneTapConfigureParams{read<std::string>(ctx, object, "webClientId"),
                               read<OptionalNullable<std::string>>(ctx, object, "iosClientId"),
                               read<std::optional<bool>>(ctx, object, "offlineAccess"),
                               read<OptionalNullable<std::string>>(ctx, object, "hostedDomain"),
                               read<OptionalNullable<std::string>>(ctx, object, "nonce"),
                               read<OptionalNullable<TextList>>(ctx, object, "scopes"),
                               read<std::optional<bool>>(ctx, object, "autoSelectOnSignIn")};
}
