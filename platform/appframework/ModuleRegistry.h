#pragma once

// The module registry of one runtime: creates the provider's module classes,
// in list order, with one app context, and exposes each module to the bundle
// as `host.nativeModules[name]`, an object holding a JavaScript function per
// entry of the module's definition.
//
// Contract:
// - The name is the list entry's name when it has one, else the definition's.
// - An asynchronous function converts its arguments on the JavaScript thread;
//   a conversion failure answers a promise rejected with the TypeError of
//   ArgumentConversion.h, and the body never runs. Otherwise it starts the
//   body on the shared concurrent executor and answers a pending promise,
//   which a job on the JavaScript thread later resolves with the result as a
//   plain object, or rejects with the Error of Rejection.h.
// - A synchronous function converts its arguments and runs its body on the
//   JavaScript thread, answering undefined; a conversion failure throws the
//   TypeError, and a failure of the body throws the Error of Rejection.h.
// - When the runtime shuts down, every module's destroy hook runs once, in
//   list order, as the shutdown begins (a stop hook of js::Runtime). The
//   JavaScript thread's teardown then waits until every call in flight has
//   ended, for as long as that takes, and drops the promises still pending
//   unsettled (nobody is left to see them). A call in flight keeps its module
//   alive until its body ends.
// Threads: `install` is a host binding (JavaScript thread, while the runtime
// starts); bodies run as the definitions say.

#include <JavaScriptCore/JavaScript.h>

#include "appframework/ModuleProviderBase.h"
#include "js/Runtime.h"

namespace appframework {

class ModuleRegistry {
 public:
  // Installs `host.nativeModules` with the modules of `provider`.
  static void install(js::Runtime& runtime, JSContextRef ctx, JSObjectRef host, const ModuleProviderBase& provider);
};

// The host binding of `host.nativeModules` for the application: the modules
// of the registered provider (see ModuleProviderBase.h), or none without one.
void installNativeModules(js::Runtime& runtime, JSContextRef ctx, JSObjectRef host);

}  // namespace appframework
