#pragma once

// A view: a rectangle in its superview's coordinates with subviews.
// Threads: main thread only. A view owns its subviews; the superview link is
// weak.

#include <memory>
#include <vector>

#include "foundation/Geometry.h"

namespace ui {

using foundation::CGRect;

class UIView : public std::enable_shared_from_this<UIView> {
 public:
  UIView() = default;
  explicit UIView(CGRect frame) : frame_(frame) {}
  virtual ~UIView() = default;

  CGRect frame() const { return frame_; }
  void setFrame(CGRect frame) { frame_ = frame; }
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden) { hidden_ = hidden; }

  const std::vector<std::shared_ptr<UIView>>& subviews() const { return subviews_; }
  std::shared_ptr<UIView> superview() const { return superview_.lock(); }
  // Adds the view on top, taking it out of its former superview first.
  void addSubview(const std::shared_ptr<UIView>& view);
  void removeFromSuperview();

 private:
  CGRect frame_;
  bool hidden_ = false;
  std::vector<std::shared_ptr<UIView>> subviews_;
  std::weak_ptr<UIView> superview_;
};

}  // namespace ui
