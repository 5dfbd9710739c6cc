#pragma once

// The main-thread half of the native view layer: the mounted component views
// by tag, the surface they are shown in, and the views kept for recycling.
//
// Contract:
// - `mount` takes a recycled view of the component or makes a new one, sets
//   its tag, applies the props (no previous record), sets the event emitter,
//   gives it the frame its `style` asks for (a missing width or height fills
//   the surface along that axis), puts it on the surface and lays the view
//   out. `update` applies a new props record after the current one, then
//   frames and lays out the view again. The surface places none of its
//   views, and a layout visits only the views whose layout is pending, so a
//   mount or update costs the same however many views are mounted. `unmount` takes the view off the surface and
//   either prepares it for recycling and keeps it (classes that answer
//   `shouldBeRecycled` true) or invalidates and releases it.
// - Unknown components and tags fail with std::runtime_error; nothing is
//   changed then.
// - `unmountAll` unmounts every view, newest first, and empties the recycling
//   pool; the destructor does it too.
// Threads: main thread only, construction and destruction included.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/EventEmitter.h"
#include "runtime/ViewComponentView.h"
#include "runtime/ViewProps.h"
#include "ui/UIView.h"

namespace runtime {

class MountingManager {
 public:
  MountingManager();
  ~MountingManager();

  MountingManager(const MountingManager&) = delete;
  MountingManager& operator=(const MountingManager&) = delete;

  void mount(int tag, const std::string& componentName, const SharedViewProps& props,
             std::shared_ptr<const EventEmitter> eventEmitter);
  void update(int tag, const SharedViewProps& props);
  void unmount(int tag);
  void unmountAll();

  // The view mounted under the tag, or null.
  std::shared_ptr<ViewComponentView> viewForTag(int tag) const;
  const std::shared_ptr<ui::UIView>& surface() const { return surface_; }

 private:
  struct Mounted {
    std::string componentName;
    std::shared_ptr<ViewComponentView> view;
  };
  void frame(ViewComponentView& view);

  std::shared_ptr<ui::UIView> surface_;
  std::map<int, Mounted> mounted_;
  std::map<std::string, std::vector<std::shared_ptr<ViewComponentView>>> recycled_;
};

}  // namespace runtime
