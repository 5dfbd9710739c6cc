#pragma once

// `host.transfer.fetch(options, method, url, headers, body)`: the bundle's
// HTTP requests through the transfer bridge.
//
// Contract:
// - `options` is the request's option dictionary (an object, or undefined or
//   null for none), handed to the request as JSON data; `method` an HTTP
//   method token; `url` an absolute http or https URL with a host; `headers`
//   an object whose values are texts (or undefined or null); `body` a text
//   (or undefined or null). See transfer/FetchArguments.h.
// - The answer is always a promise: of `{status, headers, body}` (the
//   fields of the response's head, never its trailer; header names as the
//   server sent them, each a field of an object with the
//   ordinary prototype, `__proto__` too; a repeated field joined with ", ";
//   values as transfer/HeaderFieldText.h reads their bytes;
//   the body as text, exactly what js::makeString makes of its bytes), or one
//   rejected with an Error saying what failed: a TypeError naming the bad
//   argument, what the bundle's code threw while its headers were read, or
//   the transfer's failure (a refused certificate included, and a body
//   longer than kMaximumBodyLength, see transfer/CurlExchange.h) with the
//   method and the URL without its user information.
// - A body becomes text while it arrives, on worker threads and then on the
//   JavaScript thread piece by piece, and is held in at most two forms at
//   once (see js/TextConversion.h and js/TextAssembly.h).
// - The JavaScript thread never waits: the request runs on the bridge's
//   delegate queue and a job posted back to the JavaScript thread settles the
//   promise. When the runtime shuts down, running requests are cancelled and
//   their promises dropped.
// Threads: installed on the JavaScript thread as a runtime host binding.

#include <JavaScriptCore/JavaScript.h>

#include "js/Runtime.h"

namespace transfer {

void installHostTransfer(js::Runtime& runtime, JSContextRef ctx, JSObjectRef host);

}  // namespace transfer
