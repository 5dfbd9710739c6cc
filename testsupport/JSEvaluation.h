#pragma once

// Evaluates a script on a runtime's JavaScript thread and hands back its
// result as JSON text (or the thrown error's text prefixed with "throws: "),
// after every job queued before it has run.

#include <string>

#include "js/Runtime.h"

namespace testsupport {

std::string evaluate(js::Runtime& runtime, const std::string& script);

// The same for a test whose thread is the main thread (MainQueue
// adoptCurrentThreadAsMain): the main queue keeps running while the script
// runs, so that the script may hand work to the main thread and wait for it.
std::string evaluatePumpingMain(js::Runtime& runtime, const std::string& script);

}  // namespace testsupport
