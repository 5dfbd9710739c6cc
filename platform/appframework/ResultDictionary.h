#pragma once

// What an asynchronous module function hands back: text keys mapped to
// numbers (whole or not), Booleans and texts. The bundle receives it as a
// plain JavaScript object; the keys carry no order.
// Threads: a plain value; copy freely.

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace appframework {

using ResultValue = std::variant<double, std::int64_t, bool, std::string>;
using ResultDictionary = std::map<std::string, ResultValue>;

}  // namespace appframework
