// The sign-in button from JavaScript through the built host: the bridge
// object's properties and their refusals, and the native component mounted,
// updated, pressed and unmounted by a bundle.

#include <gtest/gtest.h>

#include <string>

#include "testsupport/Process.h"
#include "testsupport/TempDir.h"

namespace {

// Runs the bundle, whose app prints one result per line and exits.
testsupport::ProcessResult runBundle(const std::string& bundle) {
  // The bundle is written as main.jsbundle into a fresh temporary directory, and the host runs to
  // completion with that directory as its package while package is still in scope.
  testsupport::TempDir package;
  testsupport::writeFile(package / "main.jsbundle", bundle);
  return testsupport::runProcess({testsupport::hostExecutable(), "--package", package.path().string()});
}

// Shared by the bundles: `check(label, f)` prints the label and what f
// answered or threw; `later(f)` runs f after every job queued so far on the
// JavaScript thread (a native callable of a throwaway button queues it).
const std::string prelude = R"(
  const check = (label, f) => {
    let outcome;
    try { outcome = JSON.stringify(f()); } catch (e) { outcome = "throws " + e.constructor.name + ": " + e.message; }
    console.log(label + " -> " + outcome);
  };
  const later = (f) => {
    const relay = host.bridge.createObject("GoogleSignInButton");
    relay.onPress = f;
    relay.onPress();
  };
)";

// Drives a bare bridge object: refused enum, boolean and null writes leave the old value,
// undefined clears contentAlignment, wrong argument counts fail, and a wrong this fails with a
// TypeError.
TEST(SignInButtonFromJavaScript, BridgeObjectPropertiesReadWriteAndRefuse) {
  // Refusal messages are compared whole, so each carries the object and property name, the
  // offending value and, for enums, the enum type.
  const auto result = runBundle(prelude + R"(
    host.registerApp("main", () => {
      const b = host.bridge.createObject("GoogleSignInButton");
      const accessor = (name) => Object.getOwnPropertyDescriptor(Object.getPrototypeOf(b), name);
      check("new", () => [b.colorScheme, b.size, b.disabled, b.contentAlignment, typeof b.onPress]);
      check("size huge", () => { b.size = "huge"; });
      check("size kept", () => b.size);
      check("Light", () => { b.colorScheme = "Light"; });
      check("light space", () => { b.colorScheme = "light "; });
      check("empty", () => { b.colorScheme = ""; });
      check("dark", () => { b.colorScheme = "dark"; b.size = "wide"; return [b.colorScheme, b.size]; });
      check("alignment undefined", () => { b.contentAlignment = undefined; return b.contentAlignment === undefined; });
      check("alignment null", () => { b.contentAlignment = "trailing"; b.contentAlignment = null; });
      check("alignment kept", () => b.contentAlignment);
      check("alignment no argument", () => { accessor("contentAlignment").set.call(b); return b.contentAlignment === undefined; });
      check("alignment two arguments", () => accessor("contentAlignment").set.call(b, "leading", 1));
      check("disabled no argument", () => accessor("disabled").set.call(b));
      check("getter one argument", () => accessor("size").get.call(b, 1));
      check("disabled 1", () => { b.disabled = 1; });
      check("disabled text", () => { b.disabled = "true"; });
      check("disabled true", () => { b.disabled = true; return b.disabled; });
      check("onPress undefined", () => { b.onPress = undefined; });
      check("other this", () => Object.getPrototypeOf(b).size);
      check("text form", () => b.toString());
      check("equality", () => [b.equals(b), b.equals(host.bridge.createObject("GoogleSignInButton")), b.equals(null),
                               b.equals(undefined)]);

      const written = function () { "use strict"; console.log("onPress ran: this " + this + ", " + arguments.length + " arguments"); };
      b.onPress = written;
      const first = b.onPress, second = b.onPress;
      check("onPress reads", () => [first === second, first === written, first.name, first.length]);
      check("onPress read with an argument", () => first(1));
      check("onPress read called", () => first());
      console.log("the call returned");
      later(() => host.exit(0));
    });
  )");
  // The exit code comes from host.exit(0), which the bundle calls only inside later, after the
  // jobs queued before it have run.
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");
  // A new object reads light, standard, false, center and a function. Each read of onPress answers
  // a new host function named hostFunction with length 0, equal neither to the previous read nor
  // to the written function; calling it returns undefined at once and the written function runs
  // afterwards as a queued job, with this undefined and no arguments.
  EXPECT_EQ(result.out,
            "new -> [\"light\",\"standard\",false,\"center\",\"function\"]\n"
            "size huge -> throws Error: GoogleSignInButton.size: Cannot convert \"huge\" to enum "
            "GoogleSignInButtonNativeSize - invalid value!\n"
            "size kept -> \"standard\"\n"
            "Light -> throws Error: GoogleSignInButton.colorScheme: Cannot convert \"Light\" to enum "
            "GoogleSignInButtonColorScheme - invalid value!\n"
            "light space -> throws Error: GoogleSignInButton.colorScheme: Cannot convert \"light \" to enum "
            "GoogleSignInButtonColorScheme - invalid value!\n"
            "empty -> throws Error: GoogleSignInButton.colorScheme: Cannot convert \"\" to enum "
            "GoogleSignInButtonColorScheme - invalid value!\n"
            "dark -> [\"dark\",\"wide\"]\n"
            "alignment undefined -> true\n"
            "alignment null -> throws Error: GoogleSignInButton.contentAlignment: null is not a string\n"
            "alignment kept -> \"trailing\"\n"
            "alignment no argument -> true\n"
            "alignment two arguments -> throws Error: `GoogleSignInButton.contentAlignment` expected between 0 and 1 "
            "arguments, but received 2!\n"
            "disabled no argument -> throws Error: `GoogleSignInButton.disabled` expected 1 arguments, but received 0!\n"
            "getter one argument -> throws Error: `GoogleSignInButton.size` expected 0 arguments, but received 1!\n"
            "disabled 1 -> throws Error: GoogleSignInButton.disabled: 1 is not a boolean\n"
            "disabled text -> throws Error: GoogleSignInButton.disabled: \"true\" is not a boolean\n"
            "disabled true -> true\n"
            "onPress undefined -> throws Error: GoogleSignInButton.onPress: undefined is not an object\n"
            "other this -> throws TypeError: GoogleSignInButton.size was called on a value that is not a native "
            "GoogleSignInButton object\n"
            "text form -> \"[BridgeObject GoogleSignInButton]\"\n"
            "equality -> [true,false,false,false]\n"
            "onPress reads -> [false,false,\"hostFunction\",0]\n"
            "onPress read with an argument -> throws Error: Function expected 0 arguments, but received 1!\n"
            "onPress read called -> undefined\n"
            "the call returned\n"
            "onPress ran: this undefined, 0 arguments\n");
}

// Mounts the component from a bundle: bad props make mount throw the same messages as the bridge
// object, and onPress must hold a function under f, so a bare function and {f: undefined} both
// fail.
TEST(SignInButtonFromJavaScript, TheComponentAppliesPropsHandsOutItsButtonAndReportsPresses) {
  // The hybridRef given at mount has not run when mount returns tag 1, so mounted shows 0 calls
  // while the first later job sees 1; likewise the first press prints after "press returned".
  const auto result = runBundle(prelude + R"(
    host.registerApp("main", () => {
      const mount = (props) => host.views.mount("GoogleSignInButton", props);
      check("bad colour scheme", () => mount({colorScheme: "Dark"}));
      check("null alignment", () => mount({contentAlignment: null}));
      check("bare function", () => mount({onPress: () => {}}));
      check("undefined onPress", () => mount({onPress: {f: undefined}}));
      check("text for disabled", () => mount({disabled: "yes"}));

      let button;
      let refCalls = 0;
      const hybridRef = (b) => { button = b; refCalls++; };
      const pressed = function () { "use strict"; console.log("pressed: this " + this + ", " + arguments.length + " arguments"); };
      const tag = mount({colorScheme: "dark", size: "wide", style: {height: 100}, onPress: {f: pressed}, hybridRef: {f: hybridRef}});
      check("mounted", () => [tag, refCalls]);
      host.simulate.press(tag);
      console.log("press returned");
      later(() => {
        check("hybridRef called", () => [refCalls, button.toString(), button.colorScheme, button.size, button.contentAlignment]);
        host.views.update(tag, {hybridRef: {f: hybridRef}, onPress: {f: pressed}});
        host.views.update(tag, {hybridRef: {f: (b) => { refCalls += 10; }}});
        button.disabled = true;
        host.simulate.press(tag);
        button.disabled = false;
        host.views.update(tag, {disabled: true});
        host.simulate.press(tag);
        host.views.update(tag, {disabled: false, contentAlignment: "trailing"});
        check("written through the bridge object", () => [button.disabled, button.contentAlignment]);
        button.onPress = () => console.log("pressed the function written through the bridge object");
        host.simulate.press(tag);
        later(() => {
          check("hybridRef calls", () => refCalls);
          host.views.unmount(tag);
          check("press after unmount", () => host.simulate.press(tag));
          check("the object outlives the view", () => { button.size = "icon"; return button.size; });
          host.exit(0);
        });
      });
    });
  )");
  // As above, a zero exit code means the innermost later job reached host.exit(0).
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");
  // hybridRef calls reaches 11 as one call after mounting, none for the update passing the same
  // hybridRef function in a new wrapper, and ten for the update with a new function. Both presses
  // while disabled, first through the bridge object and then through props, print nothing; the
  // last press runs the function written to the bridge object instead of the prop's callback.
  // After unmount the tag is unknown to host.simulate.press, but the button object still reads and
  // writes.
  EXPECT_EQ(result.out,
            "bad colour scheme -> throws Error: GoogleSignInButton.colorScheme: Cannot convert \"Dark\" to enum "
            "GoogleSignInButtonColorScheme - invalid value!\n"
            "null alignment -> throws Error: GoogleSignInButton.contentAlignment: null is not a string\n"
            "bare function -> throws Error: GoogleSignInButton.onPress: undefined is not an object\n"
            "undefined onPress -> throws Error: GoogleSignInButton.onPress: undefined is not an object\n"
            "text for disabled -> throws Error: GoogleSignInButton.disabled: \"yes\" is not a boolean\n"
            "mounted -> [1,0]\n"
            "press returned\n"
            "pressed: this undefined, 0 arguments\n"
            "hybridRef called -> [1,\"[BridgeObject GoogleSignInButton]\",\"dark\",\"wide\",\"center\"]\n"
            "written through the bridge object -> [false,\"trailing\"]\n"
            "pressed the function written through the bridge object\n"
            "hybridRef calls -> 11\n"
            "press after unmount -> throws Error: host.simulate.press: no view is mounted under tag 1\n"
            "the object outlives the view -> \"icon\"\n");
}

}  // namespace
