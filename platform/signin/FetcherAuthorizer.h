#pragma once

// What signs a user's HTTP requests. The library hands a user's authorizer
// out as this base; the usual kind is a `TokenAuthorizer`, which the caller
// recognises with a dynamic cast.
// Threads: any.

namespace signin {

class FetcherAuthorizer {
 public:
  virtual ~FetcherAuthorizer() = default;
};

}  // namespace signin
