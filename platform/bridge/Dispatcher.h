#pragma once

// The dispatcher of a runtime: what runs jobs on its JavaScript thread when
// asked from any thread. It is the runtime's job queue; native code holds it
// weakly so that it never keeps a runtime alive. Once the runtime has shut
// down, posting answers false and the job is dropped; once the runtime is
// destroyed, the weak reference is empty.

#include <memory>

#include "js/Runtime.h"

namespace bridge {

using Dispatcher = js::JobQueue;

// The dispatcher of the runtime whose JavaScript thread calls this.
std::weak_ptr<Dispatcher> currentDispatcher();

}  // namespace bridge
