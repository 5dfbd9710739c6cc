#pragma once

// The base of every native component's view: a view that shows one content
// view over its whole bounds and keeps the component's current props and
// event emitter.
//
// Contract:
// - The view layer creates a component view (or takes a recycled one), calls
//   `updateProps` with the new record and the previous one (none at a first
//   mount), then `updateEventEmitter`, sets its frame and puts it into the
//   surface. Later renders call `updateProps` again.
// - The base `updateProps` makes the new record the current props and marks
//   the view for layout; subclasses apply their own props first and call the
//   base last.
// - When the view is unmounted, classes whose `shouldBeRecycled()` answers
//   true get `prepareForRecycle` and are kept for the next mount of their
//   component; the others get `invalidate` and are released. The base
//   preparation drops the event emitter; the base invalidation does too.
// - A class registers itself with `ComponentViewRegistration<Class>` at load
//   time; it must offer `static ComponentDescriptorProvider
//   componentDescriptorProvider()`, may hide `shouldBeRecycled()` (true
//   here), and is made with its default constructor.
// Threads: main thread only.

#include <memory>

#include "runtime/EventEmitter.h"
#include "runtime/ViewProps.h"
#include "ui/UIView.h"

namespace runtime {

class ViewComponentView : public ui::UIView {
 public:
  ViewComponentView();

  static bool shouldBeRecycled() { return true; }

  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

  const std::shared_ptr<ui::UIView>& contentView() const { return contentView_; }
  // Replaces the content view, which then fills the bounds.
  void setContentView(std::shared_ptr<ui::UIView> contentView);

  const SharedViewProps& props() const { return props_; }
  virtual void updateProps(const SharedViewProps& props, const SharedViewProps& oldProps);

  const std::shared_ptr<const EventEmitter>& eventEmitter() const { return eventEmitter_; }
  virtual void updateEventEmitter(std::shared_ptr<const EventEmitter> eventEmitter);

  virtual void prepareForRecycle();
  virtual void invalidate();

  void layoutSubviews() override;

 protected:
  SharedViewProps props_;

 private:
  int tag_ = 0;
  std::shared_ptr<ui::UIView> contentView_;
  std::shared_ptr<const EventEmitter> eventEmitter_;
};

}  // namespace runtime
