/*
 * Answers property-name handles by their text, creating each one on first use and keeping it in
 * the current runtime's cache.
 */
#include "js/PropertyNames.h"

#include "js/Runtime.h"

namespace js {

JSStringRef PropertyNameCache::get(std::string_view text) {
  // The transparent hash and equal_to<> let a string_view look up entries without building a
  // std::string.
  auto found = names_.find(text);
  if (found == names_.end()) found = names_.emplace(std::string(text), JSStringHandle(text)).first;
  return found->second.get();
}

JSStringRef propertyName(std::string_view text) {
  return Runtime::current().propertyNames().get(text);
}

}  // namespace js
