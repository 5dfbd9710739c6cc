#pragma once

// A class held as a value, as the platform's class objects in the module
// provider's lists: its runtime name and a way to make an instance.
// Contract: `ClassReference<Base, Args...>::of<T>()` names T by its own
// runtime name (NSStringFromClass) and makes a new T from Args on every
// `make`. Two references are equal when they name the same class.
// Threads: an immutable value; copy freely.

#include <functional>
#include <memory>
#include <string>

#include "foundation/ClassRegistry.h"

namespace appframework {

template <class Base, class... Args>
struct ClassReference {
  std::string name;
  std::function<std::shared_ptr<Base>(Args...)> make;

  template <class T>
  static ClassReference of() {
    return ClassReference{foundation::NSStringFromClass<T>(),
                          [](Args... args) -> std::shared_ptr<Base> { return std::make_shared<T>(args...); }};
  }

  bool operator==(const ClassReference& other) const { return name == other.name; }
};

}  // namespace appframework
