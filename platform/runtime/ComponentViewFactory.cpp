/*
 * Keeps one process-wide registry of component view classes by name, guarded by a single mutex.
 * Registration adds entries, the descriptor is made on first request and then shared, and views
 * are made through each class's stored creator.
 */
#include "runtime/ComponentViewFactory.h"

namespace runtime {

ComponentViewFactory& ComponentViewFactory::currentComponentViewFactory() {
  // A function-local static is built on first call, so registrations from other files' static
  // initialisers find it ready whatever their order.
  static ComponentViewFactory factory;
  return factory;
}

void ComponentViewFactory::registerComponentViewClass(ComponentViewClass componentViewClass) {
  std::lock_guard lock(mutex_);
  const std::string name = componentViewClass.descriptorProvider.name;
  // A name already present keeps its first entry; the descriptor stays null until first requested.
  entries_.emplace(name, Entry{std::move(componentViewClass), nullptr});
}

std::shared_ptr<const ComponentDescriptor> ComponentViewFactory::componentDescriptor(const std::string& name) const {
  std::lock_guard lock(mutex_);
  auto found = entries_.find(name);
  if (found == entries_.end()) return nullptr;
  auto& entry = found->second;
  // Made under the lock, so concurrent first requests share one descriptor; it is written from a
  // const method because the entry's field is mutable.
  if (!entry.descriptor) entry.descriptor = entry.componentViewClass.descriptorProvider.constructor();
  return entry.descriptor;
}

std::shared_ptr<ViewComponentView> ComponentViewFactory::createComponentView(const std::string& name) const {
  std::function<std::shared_ptr<ViewComponentView>()> create;
  {
    std::lock_guard lock(mutex_);
    auto found = entries_.find(name);
    if (found == entries_.end()) return nullptr;
    // The creator is copied out and called after unlocking, so a view constructor that itself asks
    // the factory does not block on the non-recursive mutex.
    create = found->second.componentViewClass.create;
  }
  return create();
}

bool ComponentViewFactory::shouldBeRecycled(const std::string& name) const {
  std::lock_guard lock(mutex_);
  auto found = entries_.find(name);
  // An unknown name answers false.
  return found != entries_.end() && found->second.componentViewClass.shouldBeRecycled;
}

std::vector<std::string> ComponentViewFactory::componentNames() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> names;
  for (const auto& entry : entries_) names.push_back(entry.first);
  return names;
}

}  // namespace runtime
