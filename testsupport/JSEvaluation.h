#pragma once

// Evaluates a script on a runtime's JavaScript thread and hands back its
// result as JSON text (or the thrown error's text prefixed with "throws: "),
// after every job queued before it has run.

#include <string>

#include "js/Runtime.h"

namespace testsupport {

std::string evaluate(js::Runtime& runtime, const std::string& script);

}  // namespace testsupport
