#pragma once

// A value tree as a script handed it over (the platform's property-list
// values): null, a Boolean, a number, a text, an array or a dictionary keyed
// by text. Dictionaries are looked up by key; a missing key is no value.
//
// Contract: `boolValue` is the platform's usual Boolean reading of an option:
// a Boolean is itself, a number is true when it is not zero, and no value,
// null, a text, an array or a dictionary are false (a text such as "true" is
// not a Boolean, so it never switches an option on by accident).
// `printedForm` is the value's one-line text for log lines (JSON, with
// non-ASCII and control characters escaped).
// Plain value; copy freely between threads.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace foundation {

using PropertyValue = nlohmann::json;

// The value under `key` of a dictionary, or null when `dictionary` is not one
// or has no such key.
inline const PropertyValue* valueForKey(const PropertyValue& dictionary, std::string_view key) {
  if (!dictionary.is_object()) return nullptr;
  const auto found = dictionary.find(key);
  return found == dictionary.end() ? nullptr : &*found;
}

inline bool boolValue(const PropertyValue* value) {
  if (!value) return false;
  if (value->is_boolean()) return value->get<bool>();
  if (value->is_number()) return value->get<double>() != 0;
  return false;
}

inline std::string printedForm(const PropertyValue& value) {
  return value.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

}  // namespace foundation
