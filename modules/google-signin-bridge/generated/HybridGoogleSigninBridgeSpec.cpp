/*
 * Maps each JavaScript method name of the sign-in module to its pure virtual operation, so a
 * subclass implements only the operations while the bridge runtime does the calling and the
 * conversion.
 */
#include "google-signin-bridge/generated/HybridGoogleSigninBridgeSpec.h"

#include "bridge/Members.h"

namespace quorin::googlesignin {

void HybridGoogleSigninBridgeSpec::registerMethods() {
  BridgeObject::registerMethods();
  // Each entry binds a method name to a member function pointer; the string is the name JavaScript
  // calls, so changing one here changes the API the bundle sees.
  registerMembers<HybridGoogleSigninBridgeSpec>([](bridge::MemberTable& table) {
    using Spec = HybridGoogleSigninBridgeSpec;
    table.addMethod(bridge::method<Spec>("configure", &Spec::configure));
    table.addMethod(bridge::method<Spec>("checkPlayServices", &Spec::checkPlayServices));
    table.addMethod(bridge::method<Spec>("signIn", &Spec::signIn));
    table.addMethod(bridge::method<Spec>("createAccount", &Spec::createAccount));
    table.addMethod(bridge::method<Spec>("presentExplicitSignIn", &Spec::presentExplicitSignIn));
    table.addMethod(bridge::method<Spec>("requestScopes", &Spec::requestScopes));
    table.addMethod(bridge::method<Spec>("getCurrentUser", &Spec::getCurrentUser));
    table.addMethod(bridge::method<Spec>("getTokens", &Spec::getTokens));
    table.addMethod(bridge::method<Spec>("clearCachedAccessToken", &Spec::clearCachedAccessToken));
    table.addMethod(bridge::method<Spec>("signOut", &Spec::signOut));
    table.addMethod(bridge::method<Spec>("revokeAccess", &Spec::revokeAccess));
  });
}

}  // namespace quorin::googlesignin
