#pragma once

// A long text, such as a response body of hundreds of megabytes, converted
// from UTF-8 into strings of the engine piece by piece on worker threads,
// while its bytes still arrive. js/TextAssembly.h makes the pieces one
// string on the JavaScript thread.
//
// Contract:
// - `append` takes the next bytes of the text and hands every complete
//   character among them to a worker thread; an incomplete sequence at
//   their end waits for the bytes after it. Each piece goes to `converted`
//   with its position (0, 1, 2, ...) once it is an engine string, on the
//   worker thread. Joined in order, the pieces are exactly what
//   js::makeString would make of all the bytes at once (each ill-formed
//   sequence one U+FFFD, zero bytes kept).
// - `finish` converts what is left and returns once every piece has been
//   handed to `converted`, with their number; what `converted` threw comes
//   out of `finish`.
// - A piece that is ASCII without zero bytes is kept one byte a character,
//   as the engine keeps Latin-1 text; any other piece in UTF-16. Each byte is
//   held either as a byte or in a converted piece, never both for long.
// - Destroying the object before `finish` lets the conversions running end
//   on their own; they still reach `converted`.
// Threads: `append` and `finish` from one thread at a time; `converted` on
// the workers, several at once.

#include <cstddef>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "js/JSStringHandle.h"

namespace js {

class TextConversion {
 public:
  using PieceHandler = std::function<void(std::size_t position, JSStringHandle piece)>;

  explicit TextConversion(PieceHandler converted) : converted_(std::move(converted)) {}
  TextConversion(const TextConversion&) = delete;
  TextConversion& operator=(const TextConversion&) = delete;

  void append(std::string bytes);
  std::size_t finish();

 private:
  void convert(std::string piece);

  PieceHandler converted_;
  std::string incomplete_;  // the start of a character whose other bytes are still to come
  std::vector<std::future<void>> handedOver_;
};

}  // namespace js
