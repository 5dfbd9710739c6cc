// The sign-in data file on arbitrary text: it reads as service data or fails
// with the std::runtime_error of its contract, never another way.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "signin/ServiceData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    signin::parseServiceData(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const std::runtime_error&) {
  }
  return 0;
}
