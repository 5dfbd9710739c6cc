#pragma once

// The application's code-sign entitlements as native modules see them, read
// from JSON text.
// Contract: `fromJSON` accepts a JSON object only and throws
// std::invalid_argument for anything else (malformed text, an array...);
// two records are equal when their objects are equal.
// Threads: an immutable value; copy freely.

#include <nlohmann/json.hpp>

#include <string>

namespace appframework {

class CodeSignEntitlements {
 public:
  static CodeSignEntitlements fromJSON(const std::string& text);

  // The declared entitlements, keyed by name.
  const nlohmann::json& entitlements() const { return entitlements_; }
  bool operator==(const CodeSignEntitlements&) const = default;

 private:
  explicit CodeSignEntitlements(nlohmann::json entitlements) : entitlements_(std::move(entitlements)) {}

  nlohmann::json entitlements_;
};

}  // namespace appframework
