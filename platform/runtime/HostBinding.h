#pragma once

// A piece of the bundle's `host` global that a platform facility installs
// (`host.nativeModules`, `host.bridge`, ...). It runs once on the JavaScript
// thread while the runtime starts, before the bundle is evaluated; it may
// register teardown hooks with the runtime for what it keeps.

#include <JavaScriptCore/JavaScript.h>

#include <functional>

#include "js/Runtime.h"

namespace runtime {

using HostBinding = std::function<void(js::Runtime& runtime, JSContextRef ctx, JSObjectRef host)>;

}  // namespace runtime
