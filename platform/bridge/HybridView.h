#pragma once

// The bridge runtime's view interface: a native object that owns a platform
// view, which a native view component shows, with hooks the component calls
// around its prop writes and when it lets go of the view.
//
// Contract: `view` answers the same view every time. The component calls
// `beforeUpdate` before a batch of prop writes and `afterUpdate` after it,
// and `onDropView` when the view is dropped; the hooks do nothing unless an
// object says otherwise. An object that can prepare its view for reuse also
// implements `RecyclableView`.
// Threads: main thread only (views belong to it).

#include <memory>

#include "ui/UIView.h"

namespace bridge {

class HybridView {
 public:
  virtual ~HybridView() = default;

  virtual std::shared_ptr<ui::UIView> view() const = 0;
  virtual void beforeUpdate() {}
  virtual void afterUpdate() {}
  virtual void onDropView() {}
};

// A view-owning object whose view can be reused for another mount.
class RecyclableView {
 public:
  virtual ~RecyclableView() = default;
  virtual void prepareForRecycle() = 0;
};

}  // namespace bridge
