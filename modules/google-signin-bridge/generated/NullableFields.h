#pragma once

// The field types of the sign-in records as the bridge runtime converts them:
// a nullable field is the NullMarker (JavaScript null) or a value; an
// optional one may be absent (undefined). Absent, null and a value never
// merge.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "bridge/NullMarker.h"

namespace quorin::googlesignin {

using bridge::NullMarker;

template <class T>
using Nullable = std::variant<NullMarker, T>;
template <class T>
using OptionalNullable = std::optional<Nullable<T>>;

using TextList = std::vector<std::string>;

}  // namespace quorin::googlesignin
