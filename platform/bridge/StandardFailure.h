#pragma once

// Failures crossing between native objects and JavaScript.
//
// Contract:
// - A failure value that is not a standard exception but has a printed form
//   of its own derives from `PrintedError`; `toStandardFailure` turns any
//   thrown value into a std::runtime_error whose text is that printed form, a
//   platform error's printed form (Error Domain=<domain> Code=<code>
//   "<description>"), a standard exception's own description, or
//   "Unknown <type> error."; the handle it answers is never empty.
// - `makeJSError` turns a failure into a JavaScript Error: a standard
//   exception gives its text, anything else "Unknown <raw type name> error.".
// Threads: `toStandardFailure` any; `makeJSError` JavaScript thread only.

#include <JavaScriptCore/JavaScript.h>

#include <exception>
#include <string>

namespace bridge {

class PrintedError {
 public:
  virtual ~PrintedError() = default;
  virtual std::string printedForm() const = 0;
};

std::exception_ptr toStandardFailure(const std::exception_ptr& failure);
JSObjectRef makeJSError(JSContextRef ctx, const std::exception_ptr& failure);

}  // namespace bridge
