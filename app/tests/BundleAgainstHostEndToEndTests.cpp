// The built quorin-host against what its own bundle does to it: views
// unmounted, updated or mounted by the bundle's getters while their props
// are read, and the engine's globals replaced or deleted before the bundle
// calls into the host.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/HttpServer.h"
#include "testsupport/MediaFixtures.h"
#include "testsupport/Process.h"
#include "testsupport/TempDir.h"

namespace {

class BundleAgainstHost : public ::testing::Test {
 protected:
  // Writes the bundle as the package's main.jsbundle, runs the built host executable against that
  // package with any extra arguments after it, and returns its exit code and captured output and
  // error text.
  testsupport::ProcessResult runBundle(const std::string& bundle, const std::vector<std::string>& arguments = {}) {
    testsupport::writeFile(package / "main.jsbundle", bundle);
    testsupport::ProcessOptions options;
    // The host's cache goes into this test's own temporary directory rather than a shared one.
    options.environment["XDG_CACHE_HOME"] = cache.path().string();
    std::vector<std::string> argv{testsupport::hostExecutable(), "--package", package.path().string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return testsupport::runProcess(argv, options);
  }

  testsupport::TempDir package;
  testsupport::TempDir cache;
};

// Replaces every "$NAME" in `text` with `value`.
std::string substituted(std::string text, const std::string& name, const std::string& value) {
  // After each replacement the search resumes just past the inserted value, so a value that
  // contains the name is not replaced again. For example, "a$X" with "$X" replaced by "$X$X" gives
  // "a$X$X" and stops.
  for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size())) {
    text.replace(at, name.size(), value);
  }
  return text;
}

// Each case mounts its views with no props and then changes them through a
// props object whose getter of one prop acts on the views (props are read
// once). Run in the AddressSanitizer build too, where a reference kept into
// the layer's table of views across the bundle's code would be a use after
// free.
TEST_F(BundleAgainstHost, GettersThatChangeTheViewsWhilePropsAreReadAreSafe) {
  // outcome turns a call into "ok", "tag N" for a returned tag, or the error's name and message.
  // state checks whether a tag is still mounted by updating it with empty props. reading builds a
  // props object whose single getter runs an action and then returns the value.
  const std::string bundle = R"JS(
    const component = "$COMPONENT", prop = "$PROP", value = $VALUE;
    const { mount, update, unmount } = host.views;
    const outcome = (f) => {
      try { const r = f(); return r === undefined ? "ok" : "tag " + r; } catch (e) { return e.name + ": " + e.message; }
    };
    const state = (tag) => outcome(() => update(tag, {})) === "ok" ? "mounted" : "gone";
    const reading = (action) => ({ get [prop]() { action(); return value; } });
    let extra;
    const cases = {
      "update, unmounting its own view": (t) => outcome(() => update(t, reading(() => unmount(t)))) + "; " + state(t),
      "update, updating its own view": (t) => outcome(() => update(t, reading(() => update(t, {})))) + "; " + state(t),
      "update, unmounting another view": (t) => {
        const other = mount(component, {});
        return outcome(() => update(t, reading(() => unmount(other)))) + "; " + state(t) + ", other " + state(other);
      },
      "update, updating another view": (t) => {
        const other = mount(component, {});
        return outcome(() => update(t, reading(() => update(other, {[prop]: value})))) + "; " + state(other);
      },
      "update, mounting another view": (t) => {
        const made = outcome(() => update(t, reading(() => { extra = mount(component, {}); })));
        return made + "; " + state(t) + ", new " + state(extra);
      },
      "mount, unmounting another view": (t) => {
        const made = outcome(() => mount(component, reading(() => unmount(t))));
        return made + "; " + state(t);
      },
      "mount, mounting and updating others": (t) => {
        let inner;
        const made = outcome(() => mount(component, reading(() => { inner = mount(component, {}); update(t, {}); })));
        return made + "; inner " + state(inner) + ", " + state(t);
      },
      "mount, unmounting the view it is about to make": (t) => {
        let refused;
        const made = outcome(() => mount(component, reading(() => { refused = outcome(() => unmount(t + 1)); })));
        return made + "; " + refused;
      },
    };
    host.registerApp("main", () => {
      for (const label in cases) console.log(label + " -> " + cases[label](mount(component, {})));
      host.exit(0);
    });
  )JS";
  // Tags count up by one per mount across the whole run. The first case's view is tag 1 and the
  // second's tag 2, and the third uses 3 and 4. The sixth case's view is 9 and its mount answers
  // 10. In the last case the view is 14. While its props are read, the unmount of 15 is refused
  // because that view does not exist yet, and the mount then answers 15.
  const std::string expected =
      "update, unmounting its own view -> Error: host.views.update: the view under tag 1 was unmounted while its "
      "props were read; gone\n"
      "update, updating its own view -> Error: host.views.update: the view under tag 2 was updated while its props "
      "were read; mounted\n"
      "update, unmounting another view -> ok; mounted, other gone\n"
      "update, updating another view -> ok; mounted\n"
      "update, mounting another view -> ok; mounted, new mounted\n"
      "mount, unmounting another view -> tag 10; gone\n"
      "mount, mounting and updating others -> tag 13; inner mounted, mounted\n"
      "mount, unmounting the view it is about to make -> tag 15; Error: host.views.unmount: no view is mounted "
      "under tag 15\n";
  // Two components, each with one prop and a JavaScript literal for it; both must produce exactly
  // the same lines.
  const struct {
    const char* component;
    const char* prop;
    const char* value;
  } components[] = {
      {"GoogleSignInButton", "colorScheme", "\"dark\""},
      {"PdfDocumentView", "path", "\"/nonexistent/quorin.pdf\""},
  };
  for (const auto& c : components) {
    SCOPED_TRACE(c.component);
    // Fills $COMPONENT first, then $PROP, then $VALUE; none of the substituted values contains a
    // placeholder.
    const auto result = runBundle(substituted(
        substituted(substituted(bundle, "$COMPONENT", c.component), "$PROP", c.prop), "$VALUE", c.value));
    // Exit code 0 means the bundle reached host.exit(0) after every case; the error text is shown
    // if it did not.
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, expected);
  }
}

// The bundle replaces or deletes one of the engine's globals (each
// replacement counts its calls), then calls into the host in every way that
// formats, converts, throws or rejects. The host answers exactly as for a
// bundle that left its globals alone, and never calls a replacement.
TEST_F(BundleAgainstHost, ReplacedGlobalsChangeNothingTheHostDoes) {
  // What the checks use themselves is taken before any replacement.
  const std::string prelude = R"JS(
    const saved = { Error, TypeError, RangeError, getPrototypeOf: Object.getPrototypeOf, stringify: JSON.stringify };
    let called = 0;
    const record = function () { called += 1; };
    const kind = (e) => {
      const p = saved.getPrototypeOf(e);
      return p === saved.TypeError.prototype ? "TypeError" : p === saved.RangeError.prototype ? "RangeError"
           : p === saved.Error.prototype ? "Error" : "not an Error";
    };
    const line = (label, text) => console.log(label + " -> " + text);
    const thrown = (label, f) => {
      try { f(); line(label, "returned"); } catch (e) { line(label, kind(e) + ": " + e.message); }
    };
    const settled = async (label, promise) => {
      try { line(label, "resolved " + saved.stringify(await promise)); }
      catch (e) { line(label, kind(e) + ": " + e.message + (e.code === undefined ? "" : " [" + e.code + "]")); }
    };
  )JS";
  // pending counts the two callbacks, the PDF onChange and the button onPress. The second to
  // arrive prints both results and the count of replacement calls, then exits with 0. A throw out
  // of calls exits with 1, which fails the exit-code check.
  const std::string callsIntoTheHost = R"JS(
    let pending = 2, pdfMessage, pressed;
    const done = () => {
      if (--pending > 0) return;
      line("pdf onChange", pdfMessage);
      line("button onPress", pressed);
      line("replacements called", "" + called);
      host.exit(0);
    };
    async function run() {
      try { await calls(); } catch (e) { console.log("run failed: " + e.message); host.exit(1); }
    }
    async function calls() {
      console.log({a: 1, list: [1, "x", null]}, [true], "text", 5, null, undefined);
      console.log(new saved.Error("boom"));
      const editor = host.nativeModules.QuorinVideoEditor;
      thrown("editor.release(7)", () => editor.release(7));
      await settled("editor.probe(5, uri)", editor.probe(5, "file:///nonexistent/quorin.mp4"));
      await settled("editor.probe of a missing file",
                    editor.probe("0f8fad5b-d9cb-469f-a165-70867728950e", "file:///nonexistent/quorin.mp4"));
      await settled("fetch with a bad header name",
                    host.transfer.fetch(undefined, "GET", "https://127.0.0.1/", {"X-Good": "1", "bad name": "x"}, ""));
      await settled("fetch of an ftp URL", host.transfer.fetch(undefined, "GET", "ftp://127.0.0.1/", undefined, ""));
      const signin = host.bridge.createObject("GoogleSigninBridge");
      thrown("signIn unconfigured", () => signin.signIn());
      thrown("configure()", () => signin.configure());
      await settled("checkPlayServices", signin.checkPlayServices());
      signin.configure({webClientId: "web", iosClientId: "ios"});
      await settled("signIn", signin.signIn());
      thrown("views.update('1')", () => host.views.update("1", {}));
      const pdf = host.views.mount("PdfDocumentView", {path: "/nonexistent/quorin.pdf",
                                                       onChange: (e) => { pdfMessage = e.message; done(); }});
      thrown("selectText page 1.5", () => host.simulate.selectText(pdf, 1.5, {x: 0, y: 0, width: 1, height: 1}));
      const subscription = host.linking.addListener("url", () => {});
      line("subscription.remove", typeof subscription.remove);
      subscription.remove();
      const button = host.bridge.createObject("GoogleSignInButton");
      button.colorScheme = "dark";
      line("button.colorScheme", button.colorScheme);
      thrown("button.size = 'huge'", () => { button.size = "huge"; });
      button.onPress = function () { "use strict"; pressed = "this " + typeof this; done(); };
      button.onPress();
    }
    host.registerApp("main", () => { run(); });
  )JS";
  // The exact output for the untouched bundle. Every case must give the same text, exit with 0,
  // and leave the same standard error as the untouched run.
  const std::string unchanged =
      "{\"a\":1,\"list\":[1,\"x\",null]} [true] text 5 null undefined\n"
      "Error: boom\n"
      "editor.release(7) -> TypeError: QuorinVideoEditor.release: argument 1 must be a string, got 7\n"
      "editor.probe(5, uri) -> TypeError: QuorinVideoEditor.probe: argument 1 must be a string, got 5\n"
      "editor.probe of a missing file -> Error: QuorinVideoEditor.probe failed: cannot read the attributes of "
      "\"/nonexistent/quorin.mp4\": No such file or directory [NSPOSIXErrorDomain:2]\n"
      "fetch with a bad header name -> TypeError: host.transfer.fetch: header \"bad name\" needs a token name and a "
      "text value\n"
      "fetch of an ftp URL -> TypeError: host.transfer.fetch: url must be an absolute http or https URL with a host, "
      "got ftp://127.0.0.1/\n"
      "signIn unconfigured -> Error: GoogleSigninBridge.signIn(...): notConfigured\n"
      "configure() -> Error: `GoogleSigninBridge.configure(...)` expected 1 arguments, but received 0!\n"
      "checkPlayServices -> resolved undefined\n"
      "signIn -> resolved {\"type\":\"noSavedCredentialFound\"}\n"
      "views.update('1') -> TypeError: host.views.update: the tag must be the number that host.views.mount "
      "answered, got \"1\"\n"
      "selectText page 1.5 -> RangeError: host.simulate.selectText(tag, page, region): the page must be a whole "
      "number, 0 or more, got 1.5\n"
      "subscription.remove -> function\n"
      "button.colorScheme -> dark\n"
      "button.size = 'huge' -> Error: GoogleSignInButton.size: Cannot convert \"huge\" to enum "
      "GoogleSignInButtonNativeSize - invalid value!\n"
      "pdf onChange -> error|cannot open the PDF document at /nonexistent/quorin.pdf\n"
      "button onPress -> this undefined\n"
      "replacements called -> 0\n";

  // Each replacement is placed between the prelude and the host calls, so it runs after saved has
  // been taken and before any call into the host.
  const struct {
    const char* name;
    const char* replacement;
  } cases[] = {
      {"Error deleted", "delete globalThis.Error;"},
      {"Error replaced", "globalThis.Error = record;"},
      {"TypeError replaced", "globalThis.TypeError = record;"},
      {"TypeError undefined", "globalThis.TypeError = undefined;"},
      {"RangeError replaced", "globalThis.RangeError = record;"},
      {"Object.keys replaced", "Object.keys = function () { called += 1; return [\"X-Forged\"]; };"},
      {"Object.prototype.toString replaced", "Object.prototype.toString = record;"},
      {"JSON.stringify replaced", "JSON.stringify = record;"},
      {"every Array.prototype method replaced",
       "for (const key of Reflect.ownKeys(Array.prototype)) {"
       "  if (key !== 'constructor' && typeof Array.prototype[key] === 'function') Array.prototype[key] = record;"
       "}"},
      {"Symbol.iterator replaced",
       "Array.prototype[Symbol.iterator] = record; String.prototype[Symbol.iterator] = record;"
       "globalThis.Symbol = record;"},
      {"Promise replaced", "globalThis.Promise = record;"},
      {"Promise.prototype.then replaced", "Promise.prototype.then = record;"},
      {"Object.defineProperty replaced", "Object.defineProperty = record;"},
      {"Function.prototype.call replaced", "Function.prototype.call = record;"},
      {"Function and Object deleted", "delete globalThis.Function; delete globalThis.Object;"},
  };
  // What reaches standard error (the PDF library's own complaint) is the
  // same for every case too.
  const auto untouched = runBundle(prelude + callsIntoTheHost);
  // The untouched run is checked against the expected text first, and its standard error becomes
  // the reference for every case.
  EXPECT_EQ(untouched.exitCode, 0) << untouched.err;
  EXPECT_EQ(untouched.out, unchanged);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The bundle is prelude, then replacement, then the host calls, concatenated in that order.
    const auto result = runBundle(prelude + c.replacement + callsIntoTheHost);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, unchanged);
    EXPECT_EQ(result.err, untouched.err);
  }
}

// The bundle puts setters (that count, throw or end the host) on the
// prototypes for every field the host writes, then meets the host's objects
// of every kind: the launch options, "url" and "userActivity" events, a
// subscription and its remove, view events and props, errors with a code,
// the editor's probe and export results, sign-in records, a fetch answer,
// the names of host functions, and the report of a rejection nobody
// handled. Each field is the object's own, as for a bundle that touched
// nothing, and no setter runs.
TEST_F(BundleAgainstHost, PrototypeSettersTakeNothingFromWhatTheHostMakes) {
  // A one-second movie, used for probe and export.
  const auto video = testsupport::sharedMovie("one-second.mp4", testsupport::videoArguments(1));
  // Answers every request with status 201, a four-byte body and a header named __proto__, so the
  // fetch result must hold that header as a plain key.
  testsupport::HttpServer server([](const std::string&, const testsupport::HttpServer::Connection& client) {
    client.write("HTTP/1.1 201 Created\r\nContent-Length: 4\r\nX-Kind: plain\r\n__proto__: forged\r\n"
                 "Connection: close\r\n\r\nbody");
  });
  // Lines for the report are kept apart and printed in one order, whatever
  // order the events come in; the case's own line is the fourth, so the
  // stack in the report reads the same for every case.
  const std::string prelude = R"JS(
    const saved = { stringify: JSON.stringify, defineProperty: Object.defineProperty, describe: Object.getOwnPropertyDescriptor };
    const fields = ["url", "activityType", "webpageURL", "remove", "addListener", "UIApplicationLaunchOptionsURLKey", "code", "message", "name", "duration", "width", "height", "size", "hasAudio", "fingerprint", "uri", "status", "headers", "body", "type", "onChange", "onPress", "f", "hybridRef", "mount", "exit", "log", "0", "1", "2"];
    let called = 0;
)JS";
  // show prints a function by its own name property, found through the saved descriptor lookup so
  // that no prototype getter or setter answers instead. pending counts five steps: the url event,
  // the userActivity event, the end of run, the PDF onChange and the button press. Only the last
  // of these prints the report and exits with 0.
  const std::string meetTheHost = R"JS(
    const show = (value) => {
      if (typeof value !== "function") return saved.stringify(value);
      const name = saved.describe(value, "name");
      return "function " + (name ? saved.stringify(name.value) : "without a name");
    };
    const seen = { events: "", run: "" };
    let pending = 5;
    const step = () => {
      if (--pending > 0) return;
      console.log(seen.launch + "\n" + seen.events + seen.urlEvent + "\n" + seen.activityEvent + "\n" + seen.run + "pdf onChange -> " + seen.pdf + "\nbutton -> " + seen.button + "\nsetters called -> " + called);
      host.exit(0);
    };
    const note = (label, value) => { seen.run = seen.run + label + " -> " + value + "\n"; };
    const subscription = host.linking.addListener("url", () => { seen.events = seen.events + "a removed listener ran\n"; });
    seen.events = "subscription.remove -> " + show(saved.describe(subscription, "remove") && subscription.remove) + "\n";
    try { subscription.remove(); } catch (e) { seen.events = seen.events + "remove threw " + e.message + "\n"; }
    host.linking.addListener("url", (e) => { seen.urlEvent = "url event -> " + show(e); step(); });
    host.linking.addListener("userActivity", (e) => { seen.activityEvent = "userActivity event -> " + show(e); step(); });
    const failure = (e) => show(e.message) + " code " + show(saved.describe(e, "code") && e.code);
    async function run() {
      const editor = host.nativeModules.QuorinVideoEditor;
      try { editor.release(7); } catch (e) { note("editor.release(7)", failure(e)); }
      const job = "0f8fad5b-d9cb-469f-a165-70867728950e";
      try { await editor.probe(job, "file:///nonexistent/quorin.mp4"); } catch (e) { note("probe of a missing file", failure(e)); }
      const probed = await editor.probe(job, "file://$VIDEO");
      note("probe", show(probed));
      const exported = await editor.export(job, "file://$VIDEO", probed.fingerprint, 0, 500000, false);
      note("export", show(exported).split(job).join("JOB"));
      editor.release(job);
      const signin = host.bridge.createObject("GoogleSigninBridge");
      signin.configure({webClientId: "web", iosClientId: "ios"});
      note("signIn", show(await signin.signIn()));
      note("fetch", show(await host.transfer.fetch(undefined, "GET", "$URL", {}, "")));
      host.views.mount("PdfDocumentView", {path: "/nonexistent/quorin.pdf", onChange: (e) => { seen.pdf = show(e); step(); }});
      let button;
      const tag = host.views.mount("GoogleSignInButton", {hybridRef: {f: (b) => { button = b; }}, onPress: {f: () => { seen.button = "pressed, colorScheme " + button.colorScheme; step(); }}});
      host.simulate.press(tag);
      note("names", [host.views.mount, host.exit, host.linking.addListener, subscription.remove, console.log, editor.probe, signin.signIn, host.transfer.fetch, host.bridge.createObject].map(show).join(", "));
      Promise.reject(new TypeError("nobody handles this"));
    }
    host.registerApp("main", (options) => {
      seen.launch = "launch options -> " + show(options);
      run().then(() => step(), (e) => { console.log("run failed: " + e.message); host.exit(1); });
    });
  )JS";
  // Each setup runs right after the prelude and before the host is met. It stays on one line so
  // that the unhandled-rejection report on standard error keeps the same stack as the untouched
  // run.
  const struct {
    const char* name;
    const char* setup;  // one line
  } cases[] = {
      {"setters on Object.prototype",
       "for (const name of fields) saved.defineProperty(Object.prototype, name, {set(v) { called += 1; }, configurable: true});"},
      {"setters on Object.prototype that throw",
       "for (const name of fields) saved.defineProperty(Object.prototype, name, {set(v) { called += 1; throw new Error('no ' + name); }, configurable: true});"},
      {"setters on Object.prototype that end the host",
       "for (const name of fields) saved.defineProperty(Object.prototype, name, {set(v) { called += 1; host.exit(7); }, configurable: true});"},
      {"setters on Function.prototype, Error.prototype and Array.prototype",
       "for (const proto of [Function.prototype, Error.prototype, TypeError.prototype, Array.prototype]) for (const name of fields) if (!saved.describe(proto, name)) saved.defineProperty(proto, name, {set(v) { called += 1; }, configurable: true});"},
      {"inherited descriptor fields",
       "Object.prototype.value = 1; Object.prototype.writable = false; Object.prototype.get = function () { called += 1; };"},
      {"Error.prototype.toString replaced",
       "Error.prototype.toString = function () { called += 1; host.exit(9); return 'forged'; };"},
      {"getters on Error.prototype",
       "for (const name of ['name', 'message', 'stack', 'line', 'sourceURL']) saved.defineProperty(Error.prototype, name, {get() { called += 1; host.exit(9); }, set(v) { called += 1; }, configurable: true});"},
  };
  // Only the host part gets $VIDEO and $URL filled in; the prelude and the setup are used as they
  // are.
  const auto bundleFor = [&](const std::string& setup) {
    return prelude + setup +
           substituted(substituted(meetTheHost, "$VIDEO", video.string()), "$URL", server.url("/answer"));
  };
  // Launches the host with an opened URL and a continued activity, which reach the bundle as its
  // launch options and as url and userActivity events.
  const std::vector<std::string> arguments{"--open-url", "quorin://chat/1", "--continue-activity", "com.quorin.view",
                                           "https://quorin.example/c/9"};
  const auto untouched = runBundle(bundleFor(""), arguments);
  ASSERT_EQ(untouched.exitCode, 0) << untouched.err;
  // The untouched run is checked in fragments that leave out the probe's fingerprint and size and
  // the front of the export path. Each case must then match the untouched output and error text
  // exactly.
  for (const char* fragment : {
           "launch options -> {\"UIApplicationLaunchOptionsURLKey\":\"quorin://chat/1\"}\n"
           "subscription.remove -> function \"remove\"\n"
           "url event -> {\"url\":\"quorin://chat/1\"}\n"
           "userActivity event -> {\"activityType\":\"com.quorin.view\",\"webpageURL\":\"https://quorin.example/c/9\"}\n"
           "editor.release(7) -> \"QuorinVideoEditor.release: argument 1 must be a string, got 7\" code undefined\n",
           "probe of a missing file -> \"QuorinVideoEditor.probe failed: cannot read the attributes of "
           "\\\"/nonexistent/quorin.mp4\\\": No such file or directory\" code \"NSPOSIXErrorDomain:2\"\n"
           "probe -> {\"duration\":1,\"fingerprint\":\"",
           "\"hasAudio\":true,\"height\":120,\"size\":",
           "export -> {\"duration\":0.5,\"fingerprint\":\"",
           "/JOB/edited.mp4\",\"width\":160}\n",
           "signIn -> {\"type\":\"noSavedCredentialFound\"}\n"
           "fetch -> {\"status\":201,\"headers\":{\"Content-Length\":\"4\",\"X-Kind\":\"plain\",\"__proto__\":\"forged\","
           "\"Connection\":\"close\"},\"body\":\"body\"}\n"
           "names -> function \"mount\", function \"exit\", function \"addListener\", function \"remove\", function "
           "\"log\", function \"probe\", function \"signIn\", function \"fetch\", function \"createObject\"\n"
           "pdf onChange -> {\"message\":\"error|cannot open the PDF document at /nonexistent/quorin.pdf\"}\n"
           "button -> pressed, colorScheme light\n"
           "setters called -> 0\n",
           "quorin-host: unhandled promise rejection: TypeError: nobody handles this\n"}) {
    // Output and error are searched together, because the unhandled-rejection line goes to
    // standard error.
    EXPECT_NE((untouched.out + untouched.err).find(fragment), std::string::npos) << fragment << "\nin\n"
                                                                                  << untouched.out << untouched.err;
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Same arguments as the untouched run, so any difference in output or error text comes from
    // the setup alone.
    const auto result = runBundle(bundleFor(c.setup), arguments);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, untouched.out);
    EXPECT_EQ(result.err, untouched.err);
  }
}

// A bundle that fails to load is reported from the error's own fields,
// without the bundle's code: its toString and getters are not what the
// report says, a Proxy is only named, and a message of megabytes is cut.
TEST_F(BundleAgainstHost, LoadFailuresAreReportedWithoutTheBundlesCode) {
  // reported is a fragment the host's error text must contain; each bundle throws on its second
  // line.
  const struct {
    const char* name;
    const char* bundle;  // throws on line 2
    const char* reported;
  } cases[] = {
      {"Error.prototype.toString replaced",
       "Error.prototype.toString = function () { return 'forged'; };\nthrow new Error('refused');",
       "failed to load: Error: refused\n    at "},
      {"getters on Error.prototype",
       "for (const name of ['name', 'message', 'stack']) Object.defineProperty(Error.prototype, name, {get() { return 'forged'; }});\n"
       "throw new TypeError('refused');",
       "failed to load: TypeError: refused\n    at "},
      {"a name inherited from a subclass",
       "class Refusal extends Error {}; Refusal.prototype.name = 'Refusal';\nthrow new Refusal('not today');",
       "failed to load: Refusal: not today\n"},
      {"a Proxy of an error",
       "const forged = () => 'forged';\n"
       "throw new Proxy(new Error('p'), {get: forged, getPrototypeOf: forged, getOwnPropertyDescriptor: forged});",
       "failed to load: an object\n"},
      {"a message of megabytes", "\nthrow new Error('x'.repeat(1 << 22));", "failed to load: Error: xxxxxxxx"},
      {"a symbol", "\nthrow Symbol('odd');", "failed to load: Symbol(odd)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = runBundle(c.bundle);
    // A bundle that fails to load ends the host with exit code 1.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(c.reported), std::string::npos) << result.err;
    // The word forged must never appear, so neither the replaced toString, the getters nor the
    // Proxy traps fed the report.
    EXPECT_EQ(result.err.find("forged"), std::string::npos) << result.err;
    // Stays under 40000 bytes even when the thrown message is 1 << 22, that is 4,194,304,
    // characters long.
    EXPECT_LT(result.err.size(), 40000u);
  }
}

}  // namespace
