// The built quorin-host against what its own bundle does to it: views
// unmounted, updated or mounted by the bundle's getters while their props
// are read.

#include <gtest/gtest.h>

#include <string>

#include "testsupport/Process.h"
#include "testsupport/TempDir.h"

namespace {

class BundleAgainstHost : public ::testing::Test {
 protected:
  testsupport::ProcessResult runBundle(const std::string& bundle) {
    testsupport::writeFile(package / "main.jsbundle", bundle);
    testsupport::ProcessOptions options;
    options.environment["XDG_CACHE_HOME"] = cache.path().string();
    return testsupport::runProcess({testsupport::hostExecutable(), "--package", package.path().string()}, options);
  }

  testsupport::TempDir package;
  testsupport::TempDir cache;
};

// Replaces every "$NAME" in `text` with `value`.
std::string substituted(std::string text, const std::string& name, const std::string& value) {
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
    const auto result = runBundle(substituted(
        substituted(substituted(bundle, "$COMPONENT", c.component), "$PROP", c.prop), "$VALUE", c.value));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, expected);
  }
}

}  // namespace
