/*
 * Protects each added function from collection and hands out shared entries for it. Once the cache
 * reaches a size threshold, the next add sweeps out the functions no reference holds.
 */
#include "bridge/ValueCache.h"

#include <algorithm>

#include "js/ThreadCheck.h"

namespace bridge {

CachedFunction ValueCache::add(JSContextRef ctx, JSObjectRef function) {
  js::assertOnJavaScriptThread();
  std::lock_guard lock(mutex_);
  if (entries_.size() >= nextSweep_) sweep(ctx);
  JSValueProtect(ctx, function);
  entries_.push_back(std::make_shared<CachedFunction::Entry>(function));
  return CachedFunction(entries_.back());
}

void ValueCache::sweep(JSContextRef ctx) {
  // An entry only the cache holds can gain no new reference: references are
  // copied from references.
  auto unused = std::stable_partition(entries_.begin(), entries_.end(),
                                      [](const auto& entry) { return entry.use_count() > 1; });
  for (auto entry = unused; entry != entries_.end(); ++entry) JSValueUnprotect(ctx, (*entry)->function);
  entries_.erase(unused, entries_.end());
  // The next sweep comes at twice what survived, but never below 64. With 64 entries of which 50
  // are still referenced, the next sweep is at 100; with only 10 referenced, it is at 64 again.
  nextSweep_ = std::max<size_t>(64, entries_.size() * 2);
}

void ValueCache::releaseAll(JSContextRef ctx) {
  js::assertOnJavaScriptThread();
  std::lock_guard lock(mutex_);
  for (auto& entry : entries_) {
    // Marked before the entries go, so references kept elsewhere get null from `get()` rather than
    // a function that is no longer protected.
    entry->released = true;
    JSValueUnprotect(ctx, entry->function);
  }
  entries_.clear();
}

}  // namespace bridge
