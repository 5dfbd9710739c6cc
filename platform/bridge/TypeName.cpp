/*
 * Reads type names through the C++ ABI: the exception currently handled, and demangled names with
 * the raw one as fallback.
 */
#include "bridge/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace bridge {

std::string currentExceptionTypeName() {
  const std::type_info* type = abi::__cxa_current_exception_type();
  return type ? type->name() : "unknown";
}

std::string readableTypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates with malloc, hence std::free as the deleter. A nonzero status means
  // demangling failed.
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   &std::free);
  return status == 0 && name ? name.get() : type.name();
}

}  // namespace bridge
