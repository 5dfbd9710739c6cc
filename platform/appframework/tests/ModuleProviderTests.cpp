// Code-sign entitlements from JSON text, and the application-delegate loader's
// order of registration.

#include <gtest/gtest.h>

#include "appframework/AppDelegateLoader.h"
#include "appframework/AppEventDispatcher.h"

namespace {

using appframework::CodeSignEntitlements;

// Texts that differ only in whitespace read as equal, and an empty object has no entries; each
// refused text is either not a JSON object or has content after one, and each is expected to throw
// std::invalid_argument.
TEST(CodeSignEntitlementsTest, ReadsAJSONObjectAndRefusesAnythingElse) {
  EXPECT_EQ(CodeSignEntitlements::fromJSON("{}"), CodeSignEntitlements::fromJSON(" { } "));
  EXPECT_TRUE(CodeSignEntitlements::fromJSON("{}").entitlements().empty());
  EXPECT_NE(CodeSignEntitlements::fromJSON("{}"), CodeSignEntitlements::fromJSON(R"({"a": true})"));
  for (const std::string text : {"", "{", "[]", "true", "\"{}\"", "{} {}"}) {
    EXPECT_THROW(CodeSignEntitlements::fromJSON(text), std::invalid_argument) << text;
  }
}

// Empty subclasses, so a dynamic_cast can tell which class the loader created in each slot.
class FirstSubscriber : public appframework::AppEventSubscriber {};
class SecondSubscriber : public appframework::AppEventSubscriber {};
class SampleHandler : public appframework::HostDelegateHandler {};

class LoaderProvider : public appframework::ModuleProviderBase {
 public:
  std::vector<appframework::AppEventSubscriberClass> appEventSubscribers() const override {
    return {appframework::AppEventSubscriberClass::of<FirstSubscriber>(),
            appframework::AppEventSubscriberClass::of<SecondSubscriber>()};
  }
  std::vector<appframework::HostDelegateHandlerEntry> hostDelegateHandlers() const override {
    return {{"sample-package", appframework::HostDelegateHandlerClass::of<SampleHandler>()}};
  }
};

// The dispatcher is emptied first so exactly the provider's two subscribers are counted, while the
// shared handler list is compared only to its size before loading, since it may already hold
// entries; subscribers are removed again at the end.
TEST(AppDelegateLoaderTest, RegistersNewSubscribersInOrderAndThenTheHandlers) {
  auto& dispatcher = appframework::AppEventDispatcher::shared();
  dispatcher.removeAllSubscribers();
  const auto handlersBefore = appframework::HostDelegateHandlers::shared().handlers().size();

  appframework::AppDelegateLoader::load(LoaderProvider());

  const auto subscribers = dispatcher.subscribers();
  ASSERT_EQ(subscribers.size(), 2u);
  EXPECT_TRUE(dynamic_cast<FirstSubscriber*>(subscribers[0].get()));
  EXPECT_TRUE(dynamic_cast<SecondSubscriber*>(subscribers[1].get()));
  const auto handlers = appframework::HostDelegateHandlers::shared().handlers();
  ASSERT_EQ(handlers.size(), handlersBefore + 1);
  EXPECT_EQ(handlers.back().packageName, "sample-package");
  EXPECT_TRUE(dynamic_cast<SampleHandler*>(handlers.back().handler.get()));
  dispatcher.removeAllSubscribers();
}

}  // namespace
