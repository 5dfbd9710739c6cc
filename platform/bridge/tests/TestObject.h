#pragma once

// A bridge interface for the bridge runtime's tests, with one member of each
// shape the runtime converts, and an implementation whose answers the tests
// set.

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "bridge/BridgeObject.h"
#include "bridge/NullMarker.h"
#include "bridge/SharedPromise.h"
#include "js/Runtime.h"

namespace bridgetest {

using NullableText = std::variant<bridge::NullMarker, std::string>;

class TestSpec : public virtual bridge::BridgeObject {
 public:
  static constexpr const char* kObjectName = "Test";

  TestSpec() : BridgeObject(kObjectName) {}

  virtual std::string echo(const std::string& text) = 0;
  virtual std::string describeFlag(std::optional<bool> flag) = 0;
  virtual std::vector<std::string> reversed(const std::vector<std::string>& items) = 0;
  virtual NullableText nullable(const std::optional<NullableText>& value) = 0;
  // Throws a std::runtime_error with the text, or the int 7 for "int".
  virtual void fail(const std::string& how) = 0;
  virtual std::shared_ptr<bridge::SharedPromise<std::string>> text() = 0;
  virtual std::shared_ptr<bridge::SharedPromise<void>> nothing() = 0;
  virtual std::string getLabel() = 0;
  virtual void setLabel(const std::string& label) = 0;

  void registerMethods() override;
};

// The base is virtual, so the most derived class names the object.
class TestObject : public TestSpec {
 public:
  TestObject() : BridgeObject(kObjectName) {}
  std::string echo(const std::string& text) override { return text; }
  std::string describeFlag(std::optional<bool> flag) override;
  std::vector<std::string> reversed(const std::vector<std::string>& items) override;
  NullableText nullable(const std::optional<NullableText>& value) override;
  void fail(const std::string& how) override;
  std::shared_ptr<bridge::SharedPromise<std::string>> text() override { return textPromise; }
  std::shared_ptr<bridge::SharedPromise<void>> nothing() override { return nothingPromise; }
  std::string getLabel() override { return label_; }
  void setLabel(const std::string& label) override { label_ = label; }

  // What `text()` and `nothing()` answer; tests settle them.
  std::shared_ptr<bridge::SharedPromise<std::string>> textPromise = bridge::SharedPromise<std::string>::create();
  std::shared_ptr<bridge::SharedPromise<void>> nothingPromise = bridge::SharedPromise<void>::create();

 private:
  std::string label_ = "initial";
};

// A second interface, to show that members of one refuse objects of another.
class OtherSpec : public virtual bridge::BridgeObject {
 public:
  static constexpr const char* kObjectName = "Other";

  OtherSpec() : BridgeObject(kObjectName) {}
  virtual std::string echo(const std::string& text) = 0;
  void registerMethods() override;
};

class OtherObject : public OtherSpec {
 public:
  OtherObject() : BridgeObject(kObjectName) {}
  std::string echo(const std::string& text) override { return "other " + text; }
};

// Installs `host.bridge` in the runtime, as the host does at start-up.
void installHostBridge(js::Runtime& runtime);
// Makes `object` reachable from JavaScript as the global `name`.
void expose(js::Runtime& runtime, const std::string& name, std::shared_ptr<bridge::BridgeObject> object);

}  // namespace bridgetest
