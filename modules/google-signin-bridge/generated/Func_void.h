#pragma once

// A reference-counted holder of one callable without arguments and without
// result, as the wrapper passes callables between the interface and the
// button object.
// Threads: any; calling runs the callable on the calling thread.

#include <functional>
#include <memory>

namespace quorin::googlesignin {

class Func_void {
 public:
  explicit Func_void(std::function<void()> function) : function_(std::move(function)) {}
  // Throws std::bad_function_call when the holder has no target.
  void operator()() const { function_(); }

 private:
  std::function<void()> function_;
};

// A callable that calls the holder's callable each time it is called.
inline std::function<void()> callThrough(std::shared_ptr<Func_void> holder) {
  return [holder = std::move(holder)] { (*holder)(); };
}

}  // namespace quorin::googlesignin
