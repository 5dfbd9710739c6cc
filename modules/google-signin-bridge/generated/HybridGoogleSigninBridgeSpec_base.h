#pragma once

// The base of the sign-in module object: its weak link to the wrapper that
// forwards to it, and the allocator's block size of the object.
//
// Contract:
// - Module objects are made with `create<T>(...)`, which holds the object
//   through a std::shared_ptr and records the allocator's block size of its
//   memory (the object's share of the wrapper's memory figure).
// - `getWrapper` answers the live wrapper if there is one; otherwise a new
//   wrapper that holds this object strongly, remembered weakly, so one object
//   has at most one live wrapper and no reference cycle exists. The object
//   must implement HybridGoogleSigninBridgeSpec_protocol.
// Threads: the weak link is read and written on the thread that builds the
// chain (the thread asking for the object).

#include <malloc.h>

#include <cstddef>
#include <memory>
#include <utility>

namespace quorin::googlesignin {

class HybridGoogleSigninBridgeSpecWrapper;

class HybridGoogleSigninBridgeSpec_base : public std::enable_shared_from_this<HybridGoogleSigninBridgeSpec_base> {
 public:
  virtual ~HybridGoogleSigninBridgeSpec_base() = default;

  template <class T, class... Arguments>
  static std::shared_ptr<T> create(Arguments&&... arguments) {
    T* object = new T(std::forward<Arguments>(arguments)...);
    object->blockSize_ = malloc_usable_size(object);
    return std::shared_ptr<T>(object);
  }

  std::shared_ptr<HybridGoogleSigninBridgeSpecWrapper> getWrapper();
  // The allocator's block size of the object; 0 unless made by `create`.
  size_t blockSize() const { return blockSize_; }

 private:
  std::weak_ptr<HybridGoogleSigninBridgeSpecWrapper> weakWrapper;
  size_t blockSize_ = 0;
};

}  // namespace quorin::googlesignin
