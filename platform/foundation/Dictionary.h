#pragma once

// The platform's dictionaries of option values (launch options, open-URL
// options): string keys mapped to a text, a number, a Boolean or a URL.
// Plain values; copy freely between threads.

#include <map>
#include <string>
#include <variant>

#include "foundation/URL.h"

namespace foundation {

using DictionaryValue = std::variant<std::string, double, bool, URL>;
using Dictionary = std::map<std::string, DictionaryValue>;

}  // namespace foundation
