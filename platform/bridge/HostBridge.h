#pragma once

// `host.bridge`: the bundle's door to the registry of bridge objects.
//   createObject(name)  a new native object made by the constructor registered
//                       under exactly that name; an unknown name throws an
//                       Error naming it
//   hasObject(name)     whether a constructor is registered under the name
//   objectNames()       the registered names, in registration order
// Threads: installed and called on the JavaScript thread.

#include <JavaScriptCore/JavaScript.h>

#include "js/Runtime.h"

namespace bridge {

void installHostBridge(js::Runtime& runtime, JSContextRef ctx, JSObjectRef host);

}  // namespace bridge
