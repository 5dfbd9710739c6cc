#pragma once

// The button object's side of the button interface: the five props as
// read-write properties, the bridge runtime's view interface (the view and
// its hooks), and the operations every bridge object has.
//
// Contract: the props carry the types of the interface (the callable is a
// callable without arguments and without result). `allocationSize` is the
// object's own size, `memorySize` the extra native memory it holds; `dispose`
// lets it free what it can early (nothing by default).
// Threads: main thread only (the object owns views).

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "bridge/HybridView.h"
#include "google-signin-bridge/generated/GoogleSignInButtonColorScheme.h"
#include "google-signin-bridge/generated/GoogleSignInButtonContentAlignment.h"
#include "google-signin-bridge/generated/GoogleSignInButtonNativeSize.h"

namespace quorin::googlesignin {

class HybridGoogleSignInButtonSpec_protocol : public bridge::HybridView {
 public:
  virtual GoogleSignInButtonColorScheme colorScheme() const = 0;
  virtual void setColorScheme(GoogleSignInButtonColorScheme colorScheme) = 0;
  virtual GoogleSignInButtonNativeSize size() const = 0;
  virtual void setSize(GoogleSignInButtonNativeSize size) = 0;
  virtual bool disabled() const = 0;
  virtual void setDisabled(bool disabled) = 0;
  virtual std::optional<GoogleSignInButtonContentAlignment> contentAlignment() const = 0;
  virtual void setContentAlignment(std::optional<GoogleSignInButtonContentAlignment> contentAlignment) = 0;
  virtual std::function<void()> onPress() const = 0;
  virtual void setOnPress(std::function<void()> onPress) = 0;

  virtual size_t allocationSize() const = 0;
  virtual size_t memorySize() const { return 0; }
  virtual void dispose() {}
};

}  // namespace quorin::googlesignin
