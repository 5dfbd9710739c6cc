/*
 * Builds the texts of the argument-count and wrong-`this` errors thrown by member wrappers.
 */
#include "bridge/Members.h"

namespace bridge::members {

std::string countMessage(const std::string& label, size_t required, size_t declared, size_t received) {
  // Required 1, declared 3 and received 4 give "`x` expected between 1 and 3 arguments, but
  // received 4!".
  const std::string expected = required == declared
                                   ? std::to_string(declared)
                                   : "between " + std::to_string(required) + " and " + std::to_string(declared);
  return "`" + label + "` expected " + expected + " arguments, but received " + std::to_string(received) + "!";
}

void refuseThis(const std::string& interfaceName, const std::string& member) {
  throw js::Exception(interfaceName + "." + member + " was called on a value that is not a native " + interfaceName +
                          " object",
                      js::ErrorKind::TypeError);
}

}  // namespace bridge::members
