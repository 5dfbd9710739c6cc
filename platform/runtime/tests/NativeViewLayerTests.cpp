// The native view layer through the real engine: host.views, props parsing,
// events, recycling and host.simulate, with small test components.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/MainQueue.h"
#include "js/HostFunction.h"
#include "js/Runtime.h"
#include "js/Values.h"
#include "runtime/ComponentViewFactory.h"
#include "runtime/NativeViewLayer.h"
#include "runtime/Simulations.h"
#include "testsupport/JSEvaluation.h"
#include "ui/UIControl.h"

namespace {

using runtime::RawProps;
using runtime::ViewComponentView;

// What the test components saw, in order; written and read on the main thread.
std::vector<std::string>& journal() {
  // A function-local static, so the journal lives across tests; SetUp clears it.
  static std::vector<std::string> entries;
  return entries;
}
void note(const std::string& entry) {
  // Each entry checks it is written on the main thread, where the view layer calls the components.
  EXPECT_TRUE(foundation::MainQueue::shared().isMainThread()) << entry;
  journal().push_back(entry);
}

struct LabelProps : runtime::ViewProps {
  LabelProps() = default;
  LabelProps(const std::string& name, const LabelProps& source, const RawProps& raw)
      : ViewProps(name, source, raw, [](std::string_view key) { return key == "label"; }), label(source.label) {
    if (const auto* value = raw.at("label")) {
      JSContextRef ctx = raw.context();
      // A label of another type fails with the component-dot-key message form that the view layer
      // passes on to the bundle.
      if (!JSValueIsString(ctx, value->jsValue())) throw std::runtime_error(name + ".label: must be a text");
      label = js::toString(ctx, value->jsValue());
    }
  }
  static const std::shared_ptr<const LabelProps>& defaultSharedProps() {
    static const auto props = std::make_shared<const LabelProps>();
    return props;
  }
  // A mount without props shows this default, as "LabelButton none" in the journal.
  std::string label = "none";
};

// A content view with a control in it; a press sends "press" with the label.
template <bool Recycled>
class LabelButton : public ViewComponentView {
 public:
  // The template parameter picks both the registered name and the recycling answer, giving two
  // components from one class.
  static constexpr const char* name = Recycled ? "RecycledLabelButton" : "LabelButton";
  static runtime::ComponentDescriptorProvider componentDescriptorProvider() {
    return runtime::concreteComponentDescriptorProvider<runtime::ConcreteComponentDescriptor<LabelProps>>(name);
  }
  static bool shouldBeRecycled() { return Recycled; }

  LabelButton() : content_(std::make_shared<ui::UIView>()), control_(std::make_shared<ui::UIControl>()) {
    control_->setFrame({{10, 10}, {40, 20}});
    content_->addSubview(control_);
    // The control calls pressed on this view for each touch-up-inside.
    control_->addTarget(this, &LabelButton::pressed, ui::UIControlEventTouchUpInside);
    setContentView(content_);
  }
  // Drops the raw this pointer from the control's targets as the view goes.
  ~LabelButton() override { control_->removeTarget(this); }

  void updateProps(const runtime::SharedViewProps& props, const runtime::SharedViewProps& oldProps) override {
    const auto& label = static_cast<const LabelProps&>(*props).label;
    // Entries read like "LabelButton b after a"; a first mount or a recycled view's remount has no
    // old record, hence no "after" part.
    note(std::string(name) + " " + label + (oldProps ? " after " + static_cast<const LabelProps&>(*oldProps).label : ""));
    ViewComponentView::updateProps(props, oldProps);
  }
  void prepareForRecycle() override {
    note("prepareForRecycle " + std::to_string(tag()));
    ViewComponentView::prepareForRecycle();
  }
  void invalidate() override {
    note("invalidate " + std::to_string(tag()));
    ViewComponentView::invalidate();
  }
  void pressed() {
    // Once recycled or invalidated the view has no emitter, so a press then sends nothing; the
    // event carries the label of the current props.
    if (eventEmitter()) eventEmitter()->dispatchEvent("press", {{"label", static_cast<const LabelProps&>(*props()).label}});
  }
  const std::shared_ptr<ui::UIView>& content() const { return content_; }

 private:
  std::shared_ptr<ui::UIView> content_;
  std::shared_ptr<ui::UIControl> control_;
};

const runtime::ComponentViewRegistration<LabelButton<false>> plainRegistration;
const runtime::ComponentViewRegistration<LabelButton<true>> recycledRegistration;

// A facility's own simulation: "block" switches touches off on the content.
const runtime::SimulationRegistration blockRegistration(
    "block", [](JSContextRef ctx, std::span<const JSValueRef> arguments) -> runtime::SimulatedInput {
      // Runs on the JavaScript thread: anything but exactly one Boolean after the tag is a
      // TypeError, and no input is made.
      if (arguments.size() != 1 || !JSValueIsBoolean(ctx, arguments[0])) {
        throw js::Exception("host.simulate.block(tag, blocked) needs a Boolean", js::ErrorKind::TypeError);
      }
      const bool blocked = JSValueToBoolean(ctx, arguments[0]);
      return [blocked](ViewComponentView& view) {
        // This failure reaches the bundle as an Error prefixed "host.simulate.block: ".
        if (!view.contentView()) throw std::runtime_error("nothing to block");
        // Blocking turns touches off on the content, so hit testing inside it finds no control and
        // the press is swallowed.
        view.contentView()->setUserInteractionEnabled(!blocked);
      };
    });

class NativeViews : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test thread becomes the main thread, so note's check passes and pumping serves the view
    // layer's main-thread work.
    foundation::MainQueue::shared().adoptCurrentThreadAsMain();
    journal().clear();
    runtime_ = std::make_unique<js::Runtime>();
    // Queued before any script, so host.views and the global seen array exist when the first run
    // evaluates.
    runtime_->post([this](JSContextRef ctx) {
      runtime::installNativeViewLayer(*runtime_, ctx, runtime_->hostObject());
      js::setProperty(ctx, JSContextGetGlobalObject(ctx), "seen", JSObjectMakeArray(ctx, 0, nullptr, nullptr));
    });
  }
  void TearDown() override { shutdown(); }

  void shutdown() {
    if (!runtime_) return;
    // The main queue is pumped while waiting for shutdown, so main-thread teardown such as the
    // final prepareForRecycle can run.
    foundation::MainQueue::shared().waitPumping(runtime_->shutdown());
    runtime_.reset();
  }
  // Answers the script's result as text, or "throws: " and the error for a failure, as the
  // expectations below show.
  std::string run(const std::string& script) { return testsupport::evaluatePumpingMain(*runtime_, script); }

  std::unique_ptr<js::Runtime> runtime_;
};

TEST_F(NativeViews, MountUpdateAndUnmountDriveTheViewsOnTheMainThread) {
  // Tags are handed out from 1 in mount order.
  EXPECT_EQ(run(R"(globalThis.tag = host.views.mount("LabelButton", {label: "a", style: {width: 100}}); tag)"), "1");
  EXPECT_EQ(run(R"(host.views.update(tag, {label: "b"}))"), "undefined");
  // The label is absent here, so it stays b, and the old record's label is b too: hence
  // "LabelButton b after b".
  EXPECT_EQ(run(R"(host.views.update(tag, {style: {height: 40}}))"), "undefined");
  EXPECT_EQ(run(R"(host.views.mount("LabelButton"))"), "2");
  EXPECT_EQ(run(R"(host.views.unmount(tag); host.views.unmount(2))"), "undefined");
  // Plain LabelButton is not recycled, so each unmount invalidates its view.
  EXPECT_EQ(journal(), (std::vector<std::string>{"LabelButton a", "LabelButton b after a", "LabelButton b after b",
                                                 "LabelButton none", "invalidate 1", "invalidate 2"}));
  // The unmounted tag is gone, so updating it is refused.
  EXPECT_EQ(run(R"(host.views.update(1, {}))"), "throws: Error: host.views.update: no view is mounted under tag 1");
}

TEST_F(NativeViews, RecyclableViewsArePreparedAndReused) {
  // The view remembers nothing of its tag, so the second mount shows it by
  // updating from no previous record again.
  run(R"(host.views.mount("RecycledLabelButton", {label: "first"}); host.views.unmount(1))");
  // The recycled view is mounted again, this time under tag 2.
  run(R"(host.views.mount("RecycledLabelButton", {label: "second"}))");
  EXPECT_EQ(journal(), (std::vector<std::string>{"RecycledLabelButton first", "prepareForRecycle 1",
                                                 "RecycledLabelButton second"}));
  shutdown();
  // The tag in the entry, 2, shows the remounted view was still mounted at shutdown.
  EXPECT_EQ(journal().back(), "prepareForRecycle 2") << "shutting down unmounts what is still mounted";
}

TEST_F(NativeViews, BadInputIsRefusedWithAClearErrorAndChangesNothing) {
  run(R"(globalThis.tag = host.views.mount("LabelButton", {label: "kept"}))");
  struct Case {
    const char* script;
    const char* expected;
  };
  // The cases cover bad names, props, tags and simulation arguments; an error that the bundle's
  // own getter throws comes back unchanged.
  const Case cases[] = {
      {R"(host.views.mount(5))", "throws: TypeError: host.views.mount(component, props): the component must be a name, got 5"},
      {R"(host.views.mount("Nope", {}))",
       "throws: Error: host.views.mount: no native component is registered under the name \"Nope\" (registered: "
       "LabelButton, RecycledLabelButton)"},
      {R"(host.views.mount("LabelButton", "label"))",
       "throws: TypeError: host.views.mount(component, props): props must be an object, got \"label\""},
      {R"(host.views.mount("LabelButton", Object.assign([], {length: 1e8})))",
       "throws: TypeError: host.views.mount(component, props): props must be an object, got an array"},
      {R"(host.views.mount("LabelButton", {get label() { throw new RangeError("the bundle's own"); }}))",
       "throws: RangeError: the bundle's own"},
      {R"(host.views.update(tag, {style: {get width() { throw new RangeError("the bundle's own"); }}}))",
       "throws: RangeError: the bundle's own"},
      {R"(host.views.mount("LabelButton", {label: 3}))", "throws: Error: LabelButton.label: must be a text"},
      {R"(host.views.update(tag, {style: {width: -1}}))",
       "throws: Error: LabelButton.style: width must be a number of points, 0 or more, got -1"},
      {R"(host.views.update(tag, {style: 3}))", "throws: Error: LabelButton.style: must be an object, got 3"},
      {R"(host.views.update("1", {}))",
       "throws: TypeError: host.views.update: the tag must be the number that host.views.mount answered, got \"1\""},
      {R"(host.views.update(1.5, {}))", "throws: Error: host.views.update: no view is mounted under tag 1.5"},
      {R"(host.views.unmount(99))", "throws: Error: host.views.unmount: no view is mounted under tag 99"},
      {R"(host.simulate.press(99))", "throws: Error: host.simulate.press: no view is mounted under tag 99"},
      {R"(host.simulate.press(tag, "twice"))",
       "throws: TypeError: host.simulate.press(tag) takes no arguments after the tag"},
      {R"(host.simulate.block(tag))", "throws: TypeError: host.simulate.block(tag, blocked) needs a Boolean"},
  };
  for (const auto& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(run(c.script), c.expected) << c.script;
    // The ten-second bound fails any case that runs long, such as one walking the array whose
    // length is 1e8.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << c.script << " took too long";
  }
  // Only the first mount reached a component; no failed call wrote to the journal.
  EXPECT_EQ(journal(), (std::vector<std::string>{"LabelButton kept"})) << "no failed call reached a view";
  EXPECT_EQ(run(R"(host.views.mount("LabelButton"))"), "2") << "failed mounts used no tag";
}

TEST_F(NativeViews, EventsReachTheLatestHandlerLaterOnTheJavaScriptThread) {
  // Strict mode makes this undefined when the handler is called without a receiver; the entry
  // records that and the argument count, 1.
  run(R"(
    globalThis.tag = host.views.mount("LabelButton", {label: "x", onPress(event) {
      "use strict";
      seen.push(["first", this === undefined, event.label, arguments.length]);
    }});
    host.simulate.press(tag);
    seen.push("press returned");
  )");
  // After the label update the same handler gets "y": events read the current props.
  run(R"(host.views.update(tag, {label: "y"}); host.simulate.press(tag))");
  // Replacing onPress routes the next press to the new handler only.
  run(R"(host.views.update(tag, {onPress: (event) => seen.push(["second", event.label])}); host.simulate.press(tag))");
  // A handler that is not a function gets no call, and this press adds nothing to seen.
  run(R"(host.views.update(tag, {onPress: "not a function"}); host.simulate.press(tag))");
  run(R"(host.views.unmount(tag))");
  // "press returned" comes first: presses are delivered later on the JavaScript thread, after the
  // script that pressed has finished.
  EXPECT_EQ(run("JSON.stringify(seen)"),
            R"("[\"press returned\",[\"first\",true,\"x\",1],[\"first\",true,\"y\",1],[\"second\",\"y\"]]")");
}

TEST_F(NativeViews, PressesGoThroughHitTestingAndRegisteredSimulations) {
  run(R"(
    globalThis.tag = host.views.mount("LabelButton", {label: "x", onPress: (e) => seen.push(e.label)});
    host.simulate.block(tag, true);
    host.simulate.press(tag);
    host.simulate.block(tag, false);
    host.simulate.press(tag);
  )");
  EXPECT_EQ(run("JSON.stringify(seen)"), R"("[\"x\"]")") << "a blocked content view swallowed the first press";
  EXPECT_EQ(run("Object.keys(host.simulate).join()"), R"("press,block")");
}

}  // namespace
