/*
 * Turns a type_info name into its demangled C++ form, which keys the class registry.
 */
#include "foundation/ClassRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace foundation {

std::string demangledName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  // Demangling failure or an empty result falls back to the raw mangled name.
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace foundation
