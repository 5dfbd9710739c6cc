/*
 * Keeps one content view sized to the bounds and holds the current props and event emitter; the
 * update and teardown methods assert the main thread.
 */
#include "runtime/ViewComponentView.h"

#include "foundation/ThreadCheck.h"

namespace runtime {

namespace {

const SharedViewProps& defaultViewProps() {
  // One immutable default record, shared by every new view until its first updateProps.
  static const SharedViewProps props = std::make_shared<const ViewProps>();
  return props;
}

}  // namespace

ViewComponentView::ViewComponentView() : props_(defaultViewProps()) {}

void ViewComponentView::setContentView(std::shared_ptr<ui::UIView> contentView) {
  foundation::assertOnMainThread();
  // Setting the same view again does nothing, so it is not removed and re-added.
  if (contentView_ == contentView) return;
  if (contentView_) contentView_->removeFromSuperview();
  contentView_ = std::move(contentView);
  if (contentView_) {
    addSubview(contentView_);
    // Fitted at once; later changes of the bounds are picked up in layoutSubviews.
    contentView_->setFrame(bounds());
  }
}

void ViewComponentView::updateProps(const SharedViewProps& props, const SharedViewProps&) {
  foundation::assertOnMainThread();
  props_ = props;
  setNeedsLayout();
}

void ViewComponentView::updateEventEmitter(std::shared_ptr<const EventEmitter> eventEmitter) {
  foundation::assertOnMainThread();
  eventEmitter_ = std::move(eventEmitter);
}

void ViewComponentView::prepareForRecycle() {
  foundation::assertOnMainThread();
  eventEmitter_.reset();
}

void ViewComponentView::invalidate() {
  foundation::assertOnMainThread();
  eventEmitter_.reset();
}

void ViewComponentView::layoutSubviews() {
  if (contentView_) contentView_->setFrame(bounds());
  UIView::layoutSubviews();
}

}  // namespace runtime
