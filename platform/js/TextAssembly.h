#pragma once

// One string of the engine assembled from pieces that were converted apart
// (js/TextConversion.h), in whatever order they come.
//
// Contract: `place` makes the engine's string of a piece at its position at
// once, letting the piece go; `join` answers the pieces at positions
// 0 … count-1 joined (a missing one counts as empty) and leaves the assembly
// empty. The text is held in at most two forms at once: the pieces, and
// while they are joined, the joined string. A text longer than the engine
// holds (kMaximumTextLength UTF-16 units) is refused by `join` with the
// engine's own RangeError, thrown as js::ThrownValue.
// Threads: JavaScript thread only, destruction included (it holds engine
// values).

#include <JavaScriptCore/JavaScript.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "js/JSStringHandle.h"
#include "js/ProtectedValue.h"

namespace js {

class TextAssembly {
 public:
  TextAssembly() = default;
  TextAssembly(const TextAssembly&) = delete;
  TextAssembly& operator=(const TextAssembly&) = delete;

  void place(JSContextRef ctx, std::size_t position, JSStringHandle piece);
  JSValueRef join(JSContextRef ctx, std::size_t count);

 private:
  std::vector<std::optional<ProtectedValue>> pieces_;
};

}  // namespace js
