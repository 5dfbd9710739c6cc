#pragma once

// The module object's unions of null and a value: `first` holds the
// NullMarker, `second` the value. Optional unions have three states (absent,
// first, second) that match the interface side's absent, null and value one
// to one.
// Threads: plain values.

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "bridge/NullMarker.h"

namespace quorin::googlesignin {

struct OneTapSuccessData;

template <class T>
class NullMarkerUnion {
 public:
  NullMarkerUnion(bridge::NullMarker) {}                   // NOLINT: a union converts from either case
  NullMarkerUnion(T value) : second_(std::move(value)) {}  // NOLINT

  bool isFirst() const { return !second_; }
  bool isSecond() const { return second_.has_value(); }
  bridge::NullMarker first() const {
    if (second_) throw std::bad_variant_access();
    return {};
  }
  const T& second() const {
    if (!second_) throw std::bad_variant_access();
    return *second_;
  }

  // Calls `onFirst(NullMarker)` or `onSecond(const T&)`.
  template <class OnFirst, class OnSecond>
  auto visit(OnFirst onFirst, OnSecond onSecond) const {
    return second_ ? onSecond(*second_) : onFirst(bridge::NullMarker());
  }

 private:
  // Empty for `first`: a union is always in exactly one of its two cases.
  std::optional<T> second_;
};

using Variant_NullMarker_String = NullMarkerUnion<std::string>;
using Variant_NullMarker__String_ = NullMarkerUnion<std::vector<std::string>>;
using Variant_NullMarker_OneTapSuccessData = NullMarkerUnion<OneTapSuccessData>;

}  // namespace quorin::googlesignin
