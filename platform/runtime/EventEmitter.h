#pragma once

// A mounted component's event emitter: how the component sends an event to
// the bundle.
//
// Contract: `dispatchEvent(name, payload)` queues, on the JavaScript thread,
// a call of the bundle's handler prop for that event ("on" and the name with
// its first letter in capitals: "change" goes to `onChange`), with `this`
// undefined and the payload as a new plain object. The handler is the one in
// the props the bundle gave last for the component; when there is none (or it
// is not a function), when the component has been unmounted or when the
// runtime has gone, the event is dropped. A handler that throws is reported
// and the runtime goes on. Dispatching never waits.
// Threads: any thread.

#include <memory>
#include <string>

#include "foundation/Dictionary.h"
#include "js/Runtime.h"

namespace runtime {

class EventHandlers;

class EventEmitter {
 public:
  EventEmitter(int tag, std::weak_ptr<js::JobQueue> queue, std::weak_ptr<EventHandlers> handlers)
      : tag_(tag), queue_(std::move(queue)), handlers_(std::move(handlers)) {}

  int tag() const { return tag_; }
  void dispatchEvent(const std::string& name, foundation::Dictionary payload) const;

 private:
  int tag_;
  std::weak_ptr<js::JobQueue> queue_;
  std::weak_ptr<EventHandlers> handlers_;
};

}  // namespace runtime
