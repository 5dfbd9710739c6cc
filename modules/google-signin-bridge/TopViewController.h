#pragma once

// The view controller to present the sign-in from: the last of the chain of
// presented view controllers that starts at the root view controller of the
// application's chosen window, or nothing.
//
// The scene is the first connected window scene that is foreground-active,
// else the first window scene. The window is that scene's key window, else
// the first key window among the windows of all window scenes, else the
// scene's first window.
// Threads: main thread only.

#include <memory>

#include "ui/UIViewController.h"

namespace quorin::googlesignin {

std::shared_ptr<ui::UIViewController> topViewController();

}  // namespace quorin::googlesignin
