// The module list: its four lists, the provider found by its class name, the
// subscribers and handler registered before the process entry ran, and the
// modules the bundle then finds in host.nativeModules.

#include <gtest/gtest.h>

#include <set>
#include <typeinfo>

#include "app/NativeModuleProvider.h"
#include "appframework/AppEventDispatcher.h"
#include "appframework/ModuleRegistry.h"
#include "appframework/PlatformModules.h"
#include "appframework/PlatformSubscribers.h"
#include "testsupport/JSEvaluation.h"
#include "video-editor/QuorinVideoEditorModule.h"

namespace {

// What the loader registered at load time, seen before any test changes it.
const auto subscribersAtStart = appframework::AppEventDispatcher::shared().subscribers();

// Fifty-nine entries, with DomWebViewModule first and the video editor last; the set of class
// names catches duplicates, which would leave fewer than 59 distinct names.
TEST(NativeModuleProviderTest, ListsFiftyNineModulesWithTheVideoEditorLastAndNoNames) {
  const quorin::NativeModuleProvider provider;
  const auto modules = provider.moduleClasses();
  ASSERT_EQ(modules.size(), 59u);
  EXPECT_EQ(modules.front().module.name, foundation::NSStringFromClass<appframework::DomWebViewModule>());
  EXPECT_EQ(modules.back().module.name, foundation::NSStringFromClass<quorin::videoeditor::QuorinVideoEditorModule>());
  std::set<std::string> distinct;
  for (const auto& entry : modules) {
    // An entry's own name must be empty; the message names the failing module by its class name.
    EXPECT_FALSE(entry.name) << entry.module.name;
    distinct.insert(entry.module.name);
  }
  EXPECT_EQ(distinct.size(), 59u);
  // A second call must return an equal list, in the same order.
  EXPECT_EQ(provider.moduleClasses(), modules);
}

// Subscribers and handlers are checked the same way: the count, the class at each end, and
// equality on a second call; the entitlements must equal those parsed from an empty JSON object.
TEST(NativeModuleProviderTest, ListsEightSubscribersOneHandlerAndEmptyEntitlements) {
  const quorin::NativeModuleProvider provider;
  const auto subscribers = provider.appEventSubscribers();
  ASSERT_EQ(subscribers.size(), 8u);
  EXPECT_EQ(subscribers.front().name, foundation::NSStringFromClass<appframework::MediaLaunchHookSubscriber>());
  EXPECT_EQ(subscribers.back().name, foundation::NSStringFromClass<appframework::TaskManagerSubscriber>());
  EXPECT_EQ(provider.appEventSubscribers(), subscribers);

  const auto handlers = provider.hostDelegateHandlers();
  ASSERT_EQ(handlers.size(), 1u);
  EXPECT_EQ(handlers[0].packageName, appframework::kUpdatesPackageName);
  EXPECT_EQ(handlers[0].handler.name, foundation::NSStringFromClass<appframework::UpdatesHostDelegateHandler>());
  EXPECT_EQ(provider.hostDelegateHandlers(), handlers);

  EXPECT_EQ(provider.codeSignEntitlements(), appframework::CodeSignEntitlements::fromJSON("{}"));
}

// The registered provider must be this app's provider; subscribersAtStart, taken during this
// file's static initialisation, shows the dispatcher already held that provider's subscribers
// before any test ran.
TEST(NativeModuleProviderTest, TheFrameworkFindsTheProviderAndLoadedItsSubscribersAndHandlerBeforeMain) {
  const auto provider = appframework::ModuleProviderBase::registeredProvider();
  ASSERT_TRUE(provider);
  EXPECT_TRUE(dynamic_cast<quorin::NativeModuleProvider*>(provider.get()));

  const auto expected = provider->appEventSubscribers();
  ASSERT_EQ(subscribersAtStart.size(), expected.size());
  // Subscribers are compared by position, through each one's dynamic type, so the dispatcher must
  // keep the provider's order.
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& subscriber = *subscribersAtStart[i];
    EXPECT_EQ(foundation::demangledName(typeid(subscriber)), expected[i].name);
  }
  const auto handlers = appframework::HostDelegateHandlers::shared().handlers();
  ASSERT_EQ(handlers.size(), 1u);
  EXPECT_EQ(handlers[0].packageName, appframework::kUpdatesPackageName);
}

TEST(NativeModuleProviderTest, TheBundleFindsEveryModuleAndTheEditorLast) {
  js::Runtime runtime;
  // installNativeModules is posted to the runtime; the bundle then sees one key per listed module,
  // 59 in all, with WebBrowser just before the editor, and Clipboard has no enumerable keys.
  runtime.post([&runtime](JSContextRef ctx) { appframework::installNativeModules(runtime, ctx, runtime.hostObject()); });
  EXPECT_EQ(testsupport::evaluate(runtime, "Object.keys(host.nativeModules).length"), "59");
  EXPECT_EQ(testsupport::evaluate(runtime, "Object.keys(host.nativeModules).slice(-2)"),
            R"(["WebBrowser","QuorinVideoEditor"])");
  EXPECT_EQ(testsupport::evaluate(runtime, "Object.keys(host.nativeModules.Clipboard).length"), "0");
}

}  // namespace
