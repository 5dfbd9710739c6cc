// The native component's update order, its identity-based change detection
// and its drop flag, around a button that records what reaches it; and the
// props record's parsing through the real engine.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bridge/HybridView.h"
#include "bridge/NativeState.h"
#include "foundation/MainQueue.h"
#include "google-signin-bridge/generated/GoogleSigninBridgeAutolinking.h"
#include "google-signin-bridge/generated/HybridGoogleSignInButtonComponent.h"
#include "google-signin-bridge/generated/HybridGoogleSignInButtonProps.h"
#include "google-signin-bridge/generated/HybridGoogleSignInButtonSpec_base.h"
#include "google-signin-bridge/generated/HybridGoogleSignInButtonSpecWrapper.h"
#include "google-signin-bridge/generated/JSCallable.h"
#include "js/Runtime.h"
#include "js/ThrownValue.h"
#include "js/Values.h"
#include "runtime/ComponentDescriptor.h"
#include "testsupport/JSEvaluation.h"

namespace {

using namespace quorin::googlesignin;
using Props = HybridGoogleSignInButtonProps;

// Records an entry, marked when it did not arrive on the main thread.
void note(std::vector<std::string>& log, std::string entry) {
  // Checked at call time against whichever thread the fixture or test adopted as main, so a setter
  // reached from another thread leaves a marked entry that no expected log contains.
  if (!foundation::MainQueue::shared().isMainThread()) entry += " (not on the main thread)";
  log.push_back(std::move(entry));
}

// Its setters only log what reached them and its getters mostly answer default values, so each
// test reads off which props were written, in what order and on which thread.
class RecordingButton : public HybridGoogleSignInButtonSpec_base, public HybridGoogleSignInButtonSpec_protocol {
 public:
  explicit RecordingButton(std::vector<std::string>& log) : log_(log) {}

  GoogleSignInButtonColorScheme colorScheme() const override { return {}; }
  void setColorScheme(GoogleSignInButtonColorScheme value) override {
    note(log_, "colorScheme " + std::to_string(static_cast<int>(value)));
  }
  GoogleSignInButtonNativeSize size() const override { return {}; }
  void setSize(GoogleSignInButtonNativeSize value) override { note(log_, "size " + std::to_string(static_cast<int>(value))); }
  bool disabled() const override { return false; }
  void setDisabled(bool value) override { note(log_, std::string("disabled ") + (value ? "true" : "false")); }
  std::optional<GoogleSignInButtonContentAlignment> contentAlignment() const override { return {}; }
  void setContentAlignment(std::optional<GoogleSignInButtonContentAlignment> value) override {
    note(log_, "contentAlignment " + (value ? std::to_string(static_cast<int>(*value)) : std::string("absent")));
  }
  std::function<void()> onPress() const override { return onPress_; }
  void setOnPress(std::function<void()> value) override {
    note(log_, "onPress");
    onPress_ = std::move(value);
  }
  std::shared_ptr<ui::UIView> view() const override { return view_; }
  void beforeUpdate() override { log_.push_back("before"); }
  void afterUpdate() override { log_.push_back("after"); }
  void onDropView() override { log_.push_back("drop"); }
  size_t allocationSize() const override { return sizeof(RecordingButton); }

 private:
  // A reference into the test's log vector, which therefore must outlive the button.
  std::vector<std::string>& log_;
  std::function<void()> onPress_;
  std::shared_ptr<ui::UIView> view_ = std::make_shared<ui::UIView>();
};

class RecordingComponent : public HybridGoogleSignInButtonComponent {
 public:
  explicit RecordingComponent(std::vector<std::string>& log)
      : HybridGoogleSignInButtonComponent(makeButton(log)) {}

 private:
  // Static so it can run in the constructor's initializer list, before the base component exists;
  // the component receives the wrapper's interface object, not the RecordingButton itself.
  static std::shared_ptr<HybridGoogleSignInButtonSpec> makeButton(std::vector<std::string>& log) {
    auto button = std::make_shared<RecordingButton>(log);
    return button->getWrapper()->getInterfaceObject();
  }
};

// A props record over `source` with the given cached props replaced by new,
// dirty ones.
struct PropsBuilder {
  // Copying the source record copies its shared pointers, so every prop not set afterwards keeps
  // the source's cached prop by identity.
  explicit PropsBuilder(const Props& source) : props(std::make_shared<Props>(source)) {}
  template <class T>
  PropsBuilder& set(std::shared_ptr<const CachedProp<T>> Props::*member, T value) {
    // Each call makes a new cached prop holding the value, std::nullopt as its second member and
    // the dirty flag set.
    props.get()->*member = std::make_shared<const CachedProp<T>>(CachedProp<T>{std::move(value), std::nullopt, true});
    return *this;
  }
  std::shared_ptr<Props> props;
};

class ButtonComponent : public ::testing::Test {
 protected:
  // The body runs after the members, the component included, are built but before any test body,
  // so setter calls from the test thread log without the mark.
  ButtonComponent() { foundation::MainQueue::shared().adoptCurrentThreadAsMain(); }
  std::vector<std::string> log;
  // Declared after log so the log exists when the component's button takes a reference to it.
  RecordingComponent component{log};
  const Props& defaults = *Props::defaultSharedProps();
};

// The first update from the shared defaults writes only the three props given new cached props,
// between the before and after hooks, and hybridRef receives the component's own button.
TEST_F(ButtonComponent, FirstMountWritesOnlyDirtyPropsInOrderWithHybridRefBeforeTheLastHook) {
  EXPECT_EQ(component.props(), Props::defaultSharedProps());
  auto props = PropsBuilder(defaults)
                   .set(&Props::hybridRef, Props::HybridRef([this](std::shared_ptr<HybridGoogleSignInButtonSpec> button) {
                     log.push_back(button == component.hybridView() ? "hybridRef with its button" : "hybridRef");
                   }))
                   .set(&Props::onPress, std::function<void()>([] {}))
                   .set(&Props::colorScheme, GoogleSignInButtonColorScheme::dark)
                   .props;
  component.updateProps(props, nullptr);
  // The builder set hybridRef, onPress and colorScheme in that order, but the log shows the
  // reverse, so the write order is the component's own; dark logs as 1 through the enum's int
  // value.
  EXPECT_EQ(log, (std::vector<std::string>{"before", "colorScheme 1", "onPress", "hybridRef with its button", "after"}));
  EXPECT_EQ(component.props(), props) << "the base update still runs";
}

TEST_F(ButtonComponent, ChangesAreFoundByIdentityNotValue) {
  auto first = PropsBuilder(defaults).set(&Props::size, GoogleSignInButtonNativeSize::wide).props;
  component.updateProps(first, nullptr);
  log.clear();

  auto same = std::make_shared<Props>(*first);  // a new record sharing every cached prop
  // first is passed as the old record while same shares each of its pointers: nothing differs by
  // identity, yet the component still takes the new record.
  component.updateProps(same, first);
  EXPECT_TRUE(log.empty()) << "no write and no hook when nothing changed";
  EXPECT_EQ(component.props(), same);

  // The same value in a new cached prop counts as changed; so does going back
  // to a default one.
  auto again = PropsBuilder(*same)
                   .set(&Props::size, GoogleSignInButtonNativeSize::wide)
                   .set(&Props::contentAlignment, std::optional<GoogleSignInButtonContentAlignment>())
                   .set(&Props::disabled, true)
                   .props;
  // Takes only the hybridRef pointer from a record built over a default-constructed HybridRef, so
  // this prop also has a new identity.
  again->hybridRef = PropsBuilder(defaults).set(&Props::hybridRef, Props::HybridRef()).props->hybridRef;
  component.updateProps(again, same);
  // Set as size, contentAlignment, disabled but written as size, disabled, contentAlignment, again
  // in the component's order; size wide logs as 1 although the value equals the previous one.
  EXPECT_EQ(log, (std::vector<std::string>{"before", "size 1", "disabled true", "contentAlignment absent", "after"}))
      << "an absent hybridRef calls nothing";
}

// invalidate and prepareForRecycle share one drop flag: the first of the three calls runs
// onDropView and the other two do nothing.
TEST_F(ButtonComponent, EachDropCallsTheHookOnceUntilTheNextUpdate) {
  component.invalidate();
  component.invalidate();
  component.prepareForRecycle();
  EXPECT_EQ(log, (std::vector<std::string>{"drop"}));
  // The new record shares every default pointer, so nothing is written, but the update clears the
  // drop flag and the next invalidate drops again.
  component.updateProps(std::make_shared<Props>(defaults), component.props());
  component.invalidate();
  EXPECT_EQ(log, (std::vector<std::string>{"drop", "drop"}));
}

TEST_F(ButtonComponent, ShowsItsButtonsViewAndIsNeverRecycled) {
  EXPECT_EQ(component.contentView(), component.hybridView()->wrapper()->getView());
  EXPECT_FALSE(HybridGoogleSignInButtonComponent::shouldBeRecycled());
  EXPECT_FALSE(quorin::googlesignin::GoogleSigninBridgeAutolinking::canRecycleGoogleSignInButton());
}

TEST(ButtonProps, TheKeyFilterMatchesTheSixKeysByHash) {
  for (const char* key : {"colorScheme", "size", "disabled", "contentAlignment", "onPress", "hybridRef"}) {
    EXPECT_TRUE(Props::filterObjectKeys(key)) << key;
  }
  for (const char* key : {"style", "", "Size", "onpress", "hybridRef "}) EXPECT_FALSE(Props::filterObjectKeys(key)) << key;
}

// Props parsed from JavaScript objects on the JavaScript thread.
class ButtonPropsParsing : public ::testing::Test {
 protected:
  // Defines the globals f, a function scripts wrap as {f}, and marker, the object a throwing
  // getter throws and parse compares against.
  ButtonPropsParsing() {
    runtime.post([](JSContextRef ctx) {
      js::setProperty(ctx, JSContextGetGlobalObject(ctx), "f", testsupport::evaluateValue(ctx, "(() => {})"));
      js::setProperty(ctx, JSContextGetGlobalObject(ctx), "marker", testsupport::evaluateValue(ctx, "({})"));
    });
  }
  // Parses the props that the script evaluates to, over `source`; answers
  // the record, or sets `failure` (to "the marker" when the bundle's global
  // `marker` was thrown through).
  std::shared_ptr<const Props> parse(const std::string& script, std::shared_ptr<const Props> source = nullptr) {
    std::shared_ptr<const Props> parsed;
    failure.clear();
    testsupport::runOnJSThread(runtime, [&](JSContextRef ctx) {
      // The parentheses make an object literal such as {} parse as an expression rather than an
      // empty block.
      JSObjectRef object = JSValueToObject(ctx, testsupport::evaluateValue(ctx, "(" + script + ")"), nullptr);
      try {
        runtime::RawProps raw(ctx, object);
        // cloneProps merges the raw object over source, and a null source starts from the
        // defaults, as the size check in UnchangedValuesShareTheirCachedProps shows.
        parsed = std::static_pointer_cast<const Props>(descriptor.cloneProps(source, raw));
      } catch (const std::exception& error) {
        failure = error.what();
      } catch (const js::ThrownValue& thrown) {
        // Strict equality with the global marker, so only the very object thrown by the script's
        // getter counts.
        const bool marker = JSValueIsStrictEqual(ctx, thrown.value(), testsupport::evaluateValue(ctx, "marker"));
        failure = marker ? "the marker" : "another thrown value";
      }
    });
    return parsed;
  }

  js::Runtime runtime;
  runtime::ConcreteComponentDescriptor<Props> descriptor{"GoogleSignInButton"};
  std::string failure;
};

TEST_F(ButtonPropsParsing, UnchangedValuesShareTheirCachedProps) {
  // Both callbacks come wrapped as objects holding f; hybridRef's f may be undefined and parses to
  // an empty function, while contentAlignment undefined parses to std::nullopt.
  auto first = parse(R"({colorScheme: "dark", onPress: {f}, contentAlignment: undefined, hybridRef: {f: undefined}})");
  ASSERT_TRUE(first) << failure;
  EXPECT_EQ(first->colorScheme->value, GoogleSignInButtonColorScheme::dark);
  EXPECT_TRUE(first->colorScheme->isDirty);
  EXPECT_EQ(first->size, Props::defaultSharedProps()->size) << "a key not given shares the source's";
  EXPECT_EQ(first->contentAlignment->value, std::nullopt);
  EXPECT_TRUE(first->onPress->value);
  EXPECT_FALSE(first->hybridRef->value);

  // Over first, the same colorScheme, the same f and the same undefined keep first's cached props,
  // and only the new size gets a new one.
  auto second = parse(R"({colorScheme: "dark", onPress: {f}, contentAlignment: undefined, size: "icon"})", first);
  ASSERT_TRUE(second) << failure;
  EXPECT_NE(second, first) << "a new record every time";
  EXPECT_EQ(second->colorScheme, first->colorScheme);
  EXPECT_EQ(second->onPress, first->onPress) << "a new wrapping object around the same function";
  EXPECT_EQ(second->contentAlignment, first->contentAlignment);
  EXPECT_NE(second->size, first->size);

  auto third = parse(R"({onPress: {f: () => {}}, colorScheme: "light"})", second);
  ASSERT_TRUE(third) << failure;
  EXPECT_NE(third->onPress, second->onPress) << "a new function";
  EXPECT_NE(third->colorScheme, second->colorScheme);
  EXPECT_EQ(third->size, second->size);
  EXPECT_TRUE(parse("{}", third)) << "empty raw props still make a record";
}

TEST_F(ButtonPropsParsing, BadValuesFailWithTheKeyAndTheConversionText) {
  const struct {
    const char* props;
    const char* message;
  } cases[] = {
      {R"({colorScheme: "Light"})",
       "GoogleSignInButton.colorScheme: Cannot convert \"Light\" to enum GoogleSignInButtonColorScheme - invalid value!"},
      {R"({colorScheme: "light "})",
       "GoogleSignInButton.colorScheme: Cannot convert \"light \" to enum GoogleSignInButtonColorScheme - invalid value!"},
      {R"({size: ""})", "GoogleSignInButton.size: Cannot convert \"\" to enum GoogleSignInButtonNativeSize - invalid value!"},
      {R"({contentAlignment: "middle"})",
       "GoogleSignInButton.contentAlignment: Cannot convert \"middle\" to enum GoogleSignInButtonContentAlignment - invalid "
       "value!"},
      {R"({contentAlignment: null})", "GoogleSignInButton.contentAlignment: "},
      {R"({disabled: 1})", "GoogleSignInButton.disabled: "},
      {R"({onPress: f})", "GoogleSignInButton.onPress: "},
      {R"({onPress: {}})", "GoogleSignInButton.onPress: "},
      {R"({onPress: "f"})", "GoogleSignInButton.onPress: "},
      {R"({hybridRef: {f: 3}})", "GoogleSignInButton.hybridRef: "},
  };
  // Among the cases, onPress fails for a bare function, an object without f and a string, and
  // disabled fails for the number 1.
  for (const auto& c : cases) {
    EXPECT_FALSE(parse(c.props)) << c.props;
    // rfind at position 0 is a prefix test: the message must start with the key and conversion
    // text, so cases whose text stops after the key pin only the key.
    EXPECT_EQ(failure.rfind(c.message, 0), 0u) << c.props << " gave " << failure;
  }
}

// Whether the throwing getter sits on the props object, on the {f} wrapper or in a Proxy trap, the
// parse ends with that same thrown JavaScript value.
TEST_F(ButtonPropsParsing, AGetterThatThrowsEndsTheParseWithItsOwnException) {
  const char* cases[] = {
      R"({get colorScheme() { throw marker; }})",
      R"({onPress: {get f() { throw marker; }}})",
      R"({hybridRef: new Proxy({}, {get() { throw marker; }})})",
  };
  for (const char* props : cases) {
    EXPECT_FALSE(parse(props)) << props;
    EXPECT_EQ(failure, "the marker") << props;
  }
}

// The test thread becomes the main thread, and writes made by the script reach the logging setters
// without the not-on-the-main-thread mark.
TEST(ButtonPropWrites, FromJavaScriptReachTheButtonOnTheMainThread) {
  foundation::MainQueue::shared().adoptCurrentThreadAsMain();
  std::vector<std::string> log;
  auto button = std::make_shared<RecordingButton>(log);
  std::shared_ptr<HybridGoogleSignInButtonSpec> object = button->getWrapper()->getInterfaceObject();
  auto runtime = std::make_unique<js::Runtime>();
  runtime->post([&object](JSContextRef ctx) {
    js::setProperty(ctx, JSContextGetGlobalObject(ctx), "button", bridge::wrap(ctx, object));
  });
  // evaluatePumpingMain keeps running this thread's main queue while the script is evaluated, so
  // the writes bound for the main thread can run.
  EXPECT_EQ(testsupport::evaluatePumpingMain(*runtime, R"(
    button.size = "icon";
    button.disabled = true;
    button.contentAlignment = undefined;
    button.onPress = () => {};
    [button.colorScheme, typeof button.onPress]
  )"),
            R"(["light","function"])");
  EXPECT_EQ(log, (std::vector<std::string>{"size 2", "disabled true", "contentAlignment absent", "onPress"}));
  foundation::MainQueue::shared().waitPumping(runtime->shutdown());
}

// Four threads each call five times and every call is queued to the JavaScript thread, so calls
// reaches 4 × 5 = 20.
TEST(ButtonCallables, CallsFromAnyThreadOnlyQueueAndStopWithTheRuntime) {
  std::function<void()> callable;
  auto runtime = std::make_unique<js::Runtime>();
  testsupport::runOnJSThread(*runtime, [&](JSContextRef ctx) {
    testsupport::evaluateValue(ctx, "globalThis.calls = 0");
    callable = bridge::Convert<std::function<void()>>::fromJS(ctx, testsupport::evaluateValue(ctx, "(() => calls++)"));
  });
  std::vector<std::thread> callers;
  for (int i = 0; i < 4; ++i) {
    callers.emplace_back([&callable] {
      for (int n = 0; n < 5; ++n) callable();
    });
  }
  for (auto& caller : callers) caller.join();
  // The evaluation is queued after every call the joined threads made, so all twenty have run when
  // calls is read.
  EXPECT_EQ(testsupport::evaluate(*runtime, "calls"), "20");

  runtime->shutdown().wait();
  callable();  // the dispatcher has closed: dropped
  runtime.reset();
  callable();  // the dispatcher has gone: nothing at all
}

}  // namespace
