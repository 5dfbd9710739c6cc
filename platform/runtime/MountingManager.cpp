/*
 * Keeps the main thread's mounted component views by tag on one screen-sized surface, plus a pool
 * of views set aside for reuse for each component name. `mount` takes a view from that pool before
 * asking the factory, `update` applies new props over the view's current ones, and `unmount`
 * either returns the view to the pool or invalidates it, as the factory decides for that
 * component. Each view's frame comes from its width and height props, and a missing one falls back
 * to the surface's size.
 */
#include "runtime/MountingManager.h"

#include <stdexcept>

#include "foundation/ThreadCheck.h"
#include "runtime/ComponentViewFactory.h"
#include "ui/UIScreen.h"

namespace runtime {

namespace {

// The view the mounted views sit in. The manager frames each of them from
// its style, so the surface places none: adding one starts no pass over
// the thousands already there.
class Surface final : public ui::UIView {
 public:
  using UIView::UIView;
  // Left empty so that adding or resizing a subview never starts a pass over every mounted view.
  void layoutSubviews() override {}
};

}  // namespace

// The surface takes the main screen's bounds once, here, and `frame` measures missing sizes
// against them.
MountingManager::MountingManager() : surface_(std::make_shared<Surface>(ui::UIScreen::mainScreen()->bounds())) {
  foundation::assertOnMainThread();
}

MountingManager::~MountingManager() {
  foundation::assertOnMainThread();
  unmountAll();
}

void MountingManager::mount(int tag, const std::string& componentName, const SharedViewProps& props,
                            std::shared_ptr<const EventEmitter> eventEmitter) {
  foundation::assertOnMainThread();
  // Checked before the pool or the factory is touched, so a duplicate tag changes nothing.
  if (mounted_.contains(tag)) throw std::runtime_error("a view is already mounted under tag " + std::to_string(tag));
  std::shared_ptr<ViewComponentView> view;
  auto& pool = recycled_[componentName];
  if (!pool.empty()) {
    view = std::move(pool.back());
    pool.pop_back();
  } else {
    view = ComponentViewFactory::currentComponentViewFactory().createComponentView(componentName);
  }
  if (!view) throw std::runtime_error("no native component is registered under the name \"" + componentName + "\"");
  view->setTag(tag);
  // Null old props marks the first application of props to this view, recycled or new.
  view->updateProps(props, nullptr);
  view->updateEventEmitter(std::move(eventEmitter));
  frame(*view);
  surface_->addSubview(view);
  // The view is recorded only after it is on the surface; the layout that follows visits only
  // views with a pending layout.
  mounted_.emplace(tag, Mounted{componentName, view});
  view->layoutIfNeeded();
}

void MountingManager::update(int tag, const SharedViewProps& props) {
  foundation::assertOnMainThread();
  auto view = viewForTag(tag);
  if (!view) throw std::runtime_error("no view is mounted under tag " + std::to_string(tag));
  // The old record is copied out before `updateProps` replaces it, so the view can compare old and
  // new.
  const SharedViewProps oldProps = view->props();
  view->updateProps(props, oldProps);
  frame(*view);
  view->layoutIfNeeded();
}

void MountingManager::unmount(int tag) {
  foundation::assertOnMainThread();
  auto found = mounted_.find(tag);
  if (found == mounted_.end()) throw std::runtime_error("no view is mounted under tag " + std::to_string(tag));
  // Taken out of the map before any view call, so `mounted_` no longer lists the view while it is
  // being removed.
  Mounted mounted = std::move(found->second);
  mounted_.erase(found);
  mounted.view->removeFromSuperview();
  if (ComponentViewFactory::currentComponentViewFactory().shouldBeRecycled(mounted.componentName)) {
    mounted.view->prepareForRecycle();
    recycled_[mounted.componentName].push_back(std::move(mounted.view));
  } else {
    mounted.view->invalidate();
  }
}

void MountingManager::unmountAll() {
  foundation::assertOnMainThread();
  while (!mounted_.empty()) unmount(mounted_.rbegin()->first);
  recycled_.clear();
}

std::shared_ptr<ViewComponentView> MountingManager::viewForTag(int tag) const {
  foundation::assertOnMainThread();
  auto found = mounted_.find(tag);
  return found == mounted_.end() ? nullptr : found->second.view;
}

void MountingManager::frame(ViewComponentView& view) {
  const auto surfaceSize = surface_->bounds().size;
  const auto& props = *view.props();
  // For example, width 100 and no height on a 390 by 844 surface gives the frame (0, 0, 100, 844).
  view.setFrame({{0, 0}, {props.width.value_or(surfaceSize.width), props.height.value_or(surfaceSize.height)}});
}

}  // namespace runtime
