#pragma once

// A scene: one instance of the application's user interface, connected to
// the application while it exists, with an activation state.
// Threads: main thread only.

namespace ui {

enum class UISceneActivationState { unattached, foregroundActive, foregroundInactive, background };

class UIScene {
 public:
  virtual ~UIScene() = default;

  UISceneActivationState activationState() const { return activationState_; }
  void setActivationState(UISceneActivationState state) { activationState_ = state; }

 private:
  UISceneActivationState activationState_ = UISceneActivationState::unattached;
};

}  // namespace ui
