#pragma once

// The response to one HTTP request: status code and header fields of the
// final response, in the server's order (a field sent twice appears twice).
// Plain value.

#include "transfer/NSURLRequest.h"

namespace transfer {

struct NSHTTPURLResponse {
  long statusCode = 0;
  HTTPHeaderFields allHeaderFields;
};

}  // namespace transfer
