#pragma once

// Platform dictionaries as plain JavaScript objects: texts, numbers and
// Booleans as they are, URLs as their absolute string.
// Threads: JavaScript thread only.

#include <JavaScriptCore/JavaScript.h>

#include "foundation/Dictionary.h"

namespace runtime {

JSObjectRef makeObject(JSContextRef ctx, const foundation::Dictionary& dictionary);

}  // namespace runtime
