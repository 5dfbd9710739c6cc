#pragma once

// Classes looked up by their runtime name, as the platform creates the
// application delegate and finds the module provider.
//
// Contract:
// - `NSStringFromClass<T>()` is the name the type itself carries (its
//   demangled C++ name, namespaces included), never a literal.
// - A class registers its factory once, at load time, through a
//   `ClassRegistration` object at namespace scope. A second registration under
//   a present name is ignored: the first one stays.
// - `create` makes a new instance on every call, or answers empty when no
//   class of that name is registered.
// Threads: registration happens during static initialisation; lookups may come
// from any thread afterwards. One registry exists per base type.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

namespace foundation {

// The demangled name of a std::type_info.
std::string demangledName(const std::type_info& type);

template <class T>
std::string NSStringFromClass() {
  return demangledName(typeid(T));
}

template <class Base>
class ClassRegistry {
 public:
  using Factory = std::function<std::shared_ptr<Base>()>;

  static ClassRegistry& shared() {
    static ClassRegistry registry;
    return registry;
  }

  void registerClass(const std::string& name, Factory factory) {
    std::lock_guard lock(mutex_);
    factories_.emplace(name, std::move(factory));
  }

  std::shared_ptr<Base> create(const std::string& name) const {
    Factory factory;
    {
      std::lock_guard lock(mutex_);
      auto found = factories_.find(name);
      if (found == factories_.end()) return nullptr;
      factory = found->second;
    }
    return factory();
  }

  bool contains(const std::string& name) const {
    std::lock_guard lock(mutex_);
    return factories_.contains(name);
  }

 private:
  ClassRegistry() = default;

  mutable std::mutex mutex_;
  std::map<std::string, Factory> factories_;
};

// Registers `T` under its own runtime name in the registry of `Base` when the
// object is constructed; declare one at namespace scope in T's source file.
template <class Base, class T>
struct ClassRegistration {
  ClassRegistration() {
    ClassRegistry<Base>::shared().registerClass(
        NSStringFromClass<T>(), [] { return std::static_pointer_cast<Base>(std::make_shared<T>()); });
  }
};

}  // namespace foundation
