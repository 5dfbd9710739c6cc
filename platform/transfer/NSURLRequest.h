#pragma once

// One HTTP request: URL, method, header fields in the caller's order, and an
// optional body. Plain value.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/URL.h"

namespace transfer {

using HTTPHeaderFields = std::vector<std::pair<std::string, std::string>>;

struct NSURLRequest {
  explicit NSURLRequest(foundation::URL requestURL) : url(std::move(requestURL)) {}

  foundation::URL url;
  std::string HTTPMethod = "GET";
  HTTPHeaderFields allHTTPHeaderFields;
  std::optional<std::string> HTTPBody;
};

}  // namespace transfer
