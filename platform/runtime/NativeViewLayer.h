#pragma once

// The native view layer as the bundle sees it: `host.views` and
// `host.simulate`.
//
// Contract:
// - `host.views.mount(component, props)` parses the props with the
//   component's descriptor on the JavaScript thread, then mounts a view of the
//   component on the main thread (waiting for it) and answers a new numeric
//   tag. `update(tag, props)` parses the new props over the current record and
//   applies them; keys left out keep their values. `unmount(tag)` takes the
//   view away. `props` may be left out (no props). Props whose parsing fails
//   throw an Error with the component's own message (of the kind the
//   component gives, when it throws a js::Exception); nothing is mounted or
//   changed then. An unknown component name, a tag that names no mounted view
//   and arguments of the wrong kind throw an Error that says which.
// - The props are read once, before anything is applied; that is the only
//   time the bundle's code (getters, Proxy traps) runs during a call, and it
//   may mount, update or unmount views itself. An update whose own view was
//   unmounted or updated meanwhile throws an Error that says so and changes
//   nothing more.
// - Each mounted view gets an event emitter whose events reach the handler
//   props (`onChange`, ...) of the props the bundle gave.
// - `host.simulate` holds `press` and every registered simulation.
// - When the runtime shuts down, every view is unmounted on the main thread.
// Threads: installed on the JavaScript thread as a runtime::HostBinding; the
// views live on the main thread, which must be serving the main queue
// while the bundle mounts, updates, unmounts or simulates.

#include <JavaScriptCore/JavaScript.h>

#include "js/Runtime.h"

namespace runtime {

void installNativeViewLayer(js::Runtime& runtime, JSContextRef ctx, JSObjectRef host);

}  // namespace runtime
