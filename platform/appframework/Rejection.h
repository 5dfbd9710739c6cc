#pragma once

// How a failure of a module function reaches the bundle: a JavaScript Error
// whose message says which call failed and why, and whose `code` is stable
// per kind of failure:
// - a `CodedException` (a module's own error enumeration): its code;
// - the task layer's `CancellationError`: "cancelled";
// - a platform error (`foundation::NSError`): its domain, ":" and its code,
//   as "NSPOSIXErrorDomain:2";
// - anything else: "internal".
// `Rejection` is plain data made on any thread; `makeError` builds the Error
// on the JavaScript thread.

#include <JavaScriptCore/JavaScript.h>

#include <exception>
#include <string>

namespace appframework {

struct Rejection {
  std::string code;
  std::string message;

  // The rejection for the failure of the call named `call` ("Module.function").
  static Rejection from(std::exception_ptr failure, const std::string& call);

  // JavaScript thread only.
  JSObjectRef makeError(JSContextRef ctx) const;
};

}  // namespace appframework
