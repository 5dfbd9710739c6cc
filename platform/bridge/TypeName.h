#pragma once

// Names of C++ types for failure texts: the raw run-time name that the
// implementation's type information gives (not demangled), and the readable
// (demangled) one.
// Threads: any.

#include <string>
#include <typeinfo>

namespace bridge {

// The raw name of the exception being handled (inside a catch block), or
// "unknown" when nothing is being handled.
std::string currentExceptionTypeName();
std::string readableTypeName(const std::type_info& type);

template <class T>
std::string rawTypeName() {
  return typeid(T).name();
}

template <class T>
std::string readableTypeName() {
  if constexpr (std::is_void_v<T>) {
    return "void";
  } else {
    return readableTypeName(typeid(T));
  }
}

}  // namespace bridge
