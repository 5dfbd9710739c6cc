#pragma once

// A cache of property-name handles (engine strings) keyed by their text, one
// per runtime, so that code which reads and writes the same keys over and over
// makes each key's engine string once.
//
// Contract: `get` answers the same handle for the same text for the life of
// the cache; the cache owns the handles. `propertyName` uses the cache of the
// runtime whose JavaScript thread calls it.
// Threads: a cache belongs to its runtime's JavaScript thread.

#include <JavaScriptCore/JavaScript.h>

#include <string>
#include <string_view>
#include <unordered_map>

#include "js/JSStringHandle.h"

namespace js {

class PropertyNameCache {
 public:
  JSStringRef get(std::string_view text);

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, JSStringHandle, Hash, std::equal_to<>> names_;
};

// The handle of `text` in the current runtime's cache (JavaScript thread only).
JSStringRef propertyName(std::string_view text);

}  // namespace js
