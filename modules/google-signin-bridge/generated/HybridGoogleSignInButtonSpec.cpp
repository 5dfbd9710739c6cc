/*
 * Connects each JavaScript property of the button interface to its pure virtual accessor, so reads
 * and writes from JavaScript go to whichever subclass implements them, such as the forwarder.
 */
#include "google-signin-bridge/generated/HybridGoogleSignInButtonSpec.h"

#include "bridge/Members.h"
#include "google-signin-bridge/generated/JSCallable.h"

namespace quorin::googlesignin {

void HybridGoogleSignInButtonSpec::registerMethods() {
  BridgeObject::registerMethods();
  using Spec = HybridGoogleSignInButtonSpec;
  // hybridRef is not registered here: it exists only as a component prop, never as a JavaScript
  // property of the interface object.
  registerMembers<Spec>([](bridge::MemberTable& table) {
    table.addGetter(bridge::getter<Spec>("colorScheme", &Spec::getColorScheme));
    table.addSetter(bridge::setter<Spec>("colorScheme", &Spec::setColorScheme));
    table.addGetter(bridge::getter<Spec>("size", &Spec::getSize));
    table.addSetter(bridge::setter<Spec>("size", &Spec::setSize));
    table.addGetter(bridge::getter<Spec>("disabled", &Spec::getDisabled));
    table.addSetter(bridge::setter<Spec>("disabled", &Spec::setDisabled));
    table.addGetter(bridge::getter<Spec>("contentAlignment", &Spec::getContentAlignment));
    table.addSetter(bridge::setter<Spec>("contentAlignment", &Spec::setContentAlignment));
    table.addGetter(bridge::getter<Spec>("onPress", &Spec::getOnPress));
    table.addSetter(bridge::setter<Spec>("onPress", &Spec::setOnPress));
  });
}

}  // namespace quorin::googlesignin
