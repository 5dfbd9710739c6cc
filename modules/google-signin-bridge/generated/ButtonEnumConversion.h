#pragma once

// The conversions of the button's enumerations between native values and
// their JavaScript texts (the case names).
//
// Contract:
// - From JavaScript: the value must be a string (else the runtime's own
//   conversion failure). An empty text, or a text whose FNV-1a hash matches
//   no case name's, fails with std::invalid_argument "Cannot convert "<text>"
//   to enum <Enumeration> - invalid value!". Matching compares hashes only.
// - To JavaScript: a new string holding the case name; a value outside the
//   table fails with std::invalid_argument "Cannot convert <Enumeration> to JS
//   - invalid value: <value>!".
// Each enumeration describes itself with `ButtonEnumCases<E>`: its name and
// its cases.
// Threads: JavaScript thread only.

#include <JavaScriptCore/JavaScript.h>

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "google-signin-bridge/generated/Fnv1a.h"
#include "js/Access.h"
#include "js/Values.h"

namespace quorin::googlesignin {

template <class E>
struct ButtonEnumCases;

template <class E>
struct ButtonEnumConversion {
  using Cases = ButtonEnumCases<E>;

  static E fromText(const std::string& text) {
    constexpr auto hashes = [] {
      std::array<uint64_t, Cases::cases.size()> result{};
      for (size_t i = 0; i < result.size(); ++i) result[i] = fnv1a(Cases::cases[i].second);
      return result;
    }();
    if (!text.empty()) {
      const uint64_t hash = fnv1a(text);
      for (size_t i = 0; i < hashes.size(); ++i) {
        if (hashes[i] == hash) return Cases::cases[i].first;
      }
    }
    throw std::invalid_argument("Cannot convert \"" + text + "\" to enum " + std::string(Cases::name) +
                                " - invalid value!");
  }

  static E fromJS(JSContextRef ctx, JSValueRef value) { return fromText(js::asString(ctx, value)); }

  static JSValueRef toJS(JSContextRef ctx, E value) {
    for (const auto& [candidate, text] : Cases::cases) {
      if (candidate == value) return js::makeString(ctx, text);
    }
    throw std::invalid_argument("Cannot convert " + std::string(Cases::name) + " to JS - invalid value: " +
                                std::to_string(static_cast<int32_t>(value)) + "!");
  }

  static bool canConvert(JSContextRef ctx, JSValueRef value) {
    if (!JSValueIsString(ctx, value)) return false;
    try {
      fromText(js::asString(ctx, value));
      return true;
    } catch (const std::invalid_argument&) {
      return false;
    }
  }
};

}  // namespace quorin::googlesignin
