/*
 * Sends an event by posting a job to the JavaScript queue, holding the queue and handlers only
 * weakly, so an event for a gone runtime or unmounted component is dropped.
 */
#include "runtime/EventEmitter.h"

#include "runtime/EventHandlers.h"

namespace runtime {

void EventEmitter::dispatchEvent(const std::string& name, foundation::Dictionary payload) const {
  auto queue = queue_.lock();
  if (!queue) return;
  queue->post([tag = tag_, handlers = handlers_, name, payload = std::move(payload)](JSContextRef ctx) {
    if (auto live = handlers.lock()) live->dispatch(ctx, tag, name, payload);
  });
}

}  // namespace runtime
