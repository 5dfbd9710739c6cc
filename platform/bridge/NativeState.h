#pragma once

// Native objects attached to JavaScript objects.
//
// Contract:
// - `wrap` makes a new JavaScript object whose private data holds one shared
//   reference to the native object and whose prototype shows the members of
//   the object's table (after `registerMethods`); the object's external
//   memory figure is reported to the engine's collector. The reference is
//   released when the engine collects the JavaScript object, which may
//   happen on any thread; nothing else touches the engine there.
// - `nativeStateOf` answers the native object behind a JavaScript value, or
//   null when the value is not such an object (any other object, a function
//   made by the host, a primitive).
// Threads: JavaScript thread only (the release on collection excepted).

#include <JavaScriptCore/JavaScript.h>

#include <memory>

#include "bridge/BridgeObject.h"

namespace bridge {

JSObjectRef wrap(JSContextRef ctx, const std::shared_ptr<BridgeObject>& object);
// A pointer into the JavaScript object's private data, valid while the
// caller keeps the value reachable (for the length of a call). The object
// form suits `this` of a call, which is always an object.
const std::shared_ptr<BridgeObject>* nativeStateOf(JSContextRef ctx, JSValueRef value);
const std::shared_ptr<BridgeObject>* nativeStateOf(JSObjectRef object);

}  // namespace bridge
