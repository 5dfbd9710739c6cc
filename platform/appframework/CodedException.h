#pragma once

// A failure of a module's own kind that carries a stable code, which the
// module interface hands to the bundle as the `code` of the rejection or of
// the thrown JavaScript error (for example an enumeration's case name).
// Threads: a plain value.

#include <exception>
#include <string>

namespace appframework {

class CodedException : public std::exception {
 public:
  // The stable code of this kind of failure.
  virtual std::string code() const = 0;
};

}  // namespace appframework
