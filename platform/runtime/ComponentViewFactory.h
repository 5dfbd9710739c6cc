#pragma once

// The view layer's current component-view factory: the native components by
// name, each with its view class, its descriptor and its recycling answer.
//
// Contract:
// - Component view classes register at load time (ComponentViewRegistration
//   at namespace scope in the class's source file; the library must be linked
//   whole). A second registration under a present name is ignored: the first
//   one stays.
// - `componentDescriptor` answers the descriptor of a registered component
//   (made once, on first request, and shared), or null.
// - `createComponentView` makes a new view of the component's class, or
//   answers null for an unknown name.
// Threads: registration during static initialisation; lookups from any
// thread; the views themselves are made on the main thread.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/ComponentDescriptor.h"
#include "runtime/ViewComponentView.h"

namespace runtime {

struct ComponentViewClass {
  ComponentDescriptorProvider descriptorProvider;
  std::function<std::shared_ptr<ViewComponentView>()> create;
  bool shouldBeRecycled = true;
};

class ComponentViewFactory {
 public:
  static ComponentViewFactory& currentComponentViewFactory();

  void registerComponentViewClass(ComponentViewClass componentViewClass);

  std::shared_ptr<const ComponentDescriptor> componentDescriptor(const std::string& name) const;
  std::shared_ptr<ViewComponentView> createComponentView(const std::string& name) const;
  bool shouldBeRecycled(const std::string& name) const;
  std::vector<std::string> componentNames() const;

 private:
  ComponentViewFactory() = default;

  struct Entry {
    ComponentViewClass componentViewClass;
    mutable std::shared_ptr<const ComponentDescriptor> descriptor;
  };
  mutable std::mutex mutex_;
  std::map<std::string, Entry> entries_;
};

// Registers `View` with the current component-view factory when constructed.
template <class View>
struct ComponentViewRegistration {
  ComponentViewRegistration() {
    ComponentViewFactory::currentComponentViewFactory().registerComponentViewClass(
        {View::componentDescriptorProvider(), [] { return std::make_shared<View>(); }, View::shouldBeRecycled()});
  }
};

}  // namespace runtime
