#pragma once

// A component descriptor: what the view layer knows about a native component
// while it turns the bundle's props into props records.
//
// Contract:
// - `cloneProps` parses the raw props with the descriptor's raw-props parser
//   (which leaves them parsed, for the caller to read the same values again)
//   and makes a new props record from the source record (the component's
//   default props when there is none). It makes a new record every time, even
//   for empty raw props, and throws std::exception with a readable message
//   when a value is bad; the source record is never changed.
// - `ConcreteComponentDescriptor<Props>` does this for a props record type
//   that offers `static const std::shared_ptr<const Props>& defaultSharedProps()`
//   and a constructor `(componentName, const Props& source, const RawProps&)`.
// Threads: descriptors are immutable and shared; `cloneProps` runs on the
// JavaScript thread.

#include <functional>
#include <memory>
#include <string>

#include "runtime/RawProps.h"
#include "runtime/ViewProps.h"

namespace runtime {

class ComponentDescriptor {
 public:
  explicit ComponentDescriptor(std::string componentName) : componentName_(std::move(componentName)) {}
  virtual ~ComponentDescriptor() = default;

  const std::string& componentName() const { return componentName_; }
  const RawPropsParser& rawPropsParser() const { return rawPropsParser_; }

  virtual SharedViewProps cloneProps(const SharedViewProps& sourceProps, RawProps& rawProps) const = 0;

 private:
  std::string componentName_;
  RawPropsParser rawPropsParser_;
};

template <class Props>
class ConcreteComponentDescriptor : public ComponentDescriptor {
 public:
  using ComponentDescriptor::ComponentDescriptor;

  SharedViewProps cloneProps(const SharedViewProps& sourceProps, RawProps& rawProps) const override {
    rawPropsParser().parse(rawProps);
    const Props& source = sourceProps ? static_cast<const Props&>(*sourceProps) : *Props::defaultSharedProps();
    return std::make_shared<const Props>(componentName(), source, rawProps);
  }
};

// How a component view class names its component and makes its descriptor.
struct ComponentDescriptorProvider {
  std::string name;
  std::function<std::shared_ptr<const ComponentDescriptor>()> constructor;
};

template <class Descriptor>
ComponentDescriptorProvider concreteComponentDescriptorProvider(const std::string& name) {
  return {name, [name] { return std::make_shared<const Descriptor>(name); }};
}

}  // namespace runtime
