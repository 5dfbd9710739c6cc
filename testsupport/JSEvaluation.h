#pragma once

// Evaluates a script on a runtime's JavaScript thread and hands back its
// result as JSON text (or the thrown error's text prefixed with "throws: "),
// after every job queued before it has run; evaluates it again until it gives
// an expected result; or awaits a promise.

#include <chrono>
#include <functional>
#include <string>

#include "js/Runtime.h"

namespace testsupport {

std::string evaluate(js::Runtime& runtime, const std::string& script);

// The same for a test whose thread is the main thread (MainQueue
// adoptCurrentThreadAsMain): the main queue keeps running while the script
// runs, so that the script may hand work to the main thread and wait for it.
std::string evaluatePumpingMain(js::Runtime& runtime, const std::string& script);

// Evaluates `script` every few milliseconds until it gives `expected` or the
// time limit passes, and answers its last result: for outcomes that reach
// JavaScript later, in jobs queued from other threads.
std::string evaluateUntil(js::Runtime& runtime, const std::string& script, const std::string& expected,
                          std::chrono::seconds timeLimit = std::chrono::seconds(10));

// The same for a test whose thread is the main thread, which keeps running
// main-queue work between the evaluations.
std::string evaluatePumpingMainUntil(js::Runtime& runtime, const std::string& script, const std::string& expected,
                                     std::chrono::seconds timeLimit = std::chrono::seconds(10));

// Evaluates `expression`, waits (up to the time limit) until the promise it
// gives settles, and answers JSON text: {"value":...} when it resolves, or
// {"error":{"name":...,"message":...,"code":...}} when it rejects; "timed out"
// when it does not settle in time.
std::string awaitPromise(js::Runtime& runtime, const std::string& expression,
                         std::chrono::seconds timeLimit = std::chrono::seconds(60));

// Runs the work on the runtime's JavaScript thread and waits for it.
void runOnJSThread(js::Runtime& runtime, const std::function<void(JSContextRef ctx)>& work);
// On the JavaScript thread: the script's value; a thrown value becomes a
// std::runtime_error with its text.
JSValueRef evaluateValue(JSContextRef ctx, const std::string& script);

}  // namespace testsupport
