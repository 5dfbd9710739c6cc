#pragma once

// The value that stands for JavaScript null in native types: a nullable X is
// `std::variant<NullMarker, X>`. It carries no data; all markers are equal.

namespace bridge {

struct NullMarker {
  friend bool operator==(NullMarker, NullMarker) { return true; }
};

}  // namespace bridge
