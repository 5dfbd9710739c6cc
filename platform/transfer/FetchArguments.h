#pragma once

// The arguments of `host.transfer.fetch(options, method, url, headers, body)`
// made into the request's options and the request.
//
// Contract: `fetchArguments` answers the options (plain data, as JSON would
// carry it, without calling toJSON methods; none given is an empty
// dictionary) and the request, or throws:
// - `js::Exception` of kind TypeError naming the bad argument: options that
//   are no object of plain data (a list element that is undefined or a
//   hole, a function or a symbol; nesting deeper than 32 levels), so that a
//   sparse list of any length is refused at its first hole; options whose
//   "customCACerts" or "pinnedHosts" is present and no list of texts; a
//   method that is no HTTP token; a URL that
//   is no absolute http or https URL with a non-empty host, or holds a zero
//   byte; headers that are no object whose own enumerable keys are tokens
//   and whose values are texts without control characters (the tab
//   allowed), or that name Content-Length or Transfer-Encoding, which the
//   transport states from the body itself; a body that is no text. A URL
//   shown in a message leaves out its user information, and so does a text
//   that does not parse as a URL (everything before its last "@" back to
//   the "//" goes).
// - `js::ThrownValue` with what the bundle's own code threw while the
//   options or the headers were read (a getter, a Proxy trap), unchanged.
// Threads: JavaScript thread only.

#include <JavaScriptCore/JavaScript.h>

#include <span>

#include "foundation/PropertyValue.h"
#include "transfer/NSURLRequest.h"

namespace transfer {

struct FetchArguments {
  foundation::PropertyValue options;
  NSURLRequest request;
};

FetchArguments fetchArguments(JSContextRef ctx, std::span<const JSValueRef> arguments);

}  // namespace transfer
