/*
 * Holds the process-wide registry of named simulations and builds the view layer's press
 * simulation. Registration and listing share one mutex, and the listing hands back a copy.
 */
#include "runtime/Simulations.h"

#include <stdexcept>

#include "js/HostFunction.h"
#include "runtime/ViewComponentView.h"
#include "ui/UIControl.h"

namespace runtime {

namespace {

// Depth first: each subview is tested before its own subviews, so the first control in that order
// wins, and null comes back when there is none.
ui::UIControl* firstControl(ui::UIView& view) {
  for (const auto& subview : view.subviews()) {
    if (auto* control = dynamic_cast<ui::UIControl*>(subview.get())) return control;
    if (auto* control = firstControl(*subview)) return control;
  }
  return nullptr;
}

}  // namespace

Simulations& Simulations::shared() {
  static Simulations simulations;
  return simulations;
}

void Simulations::registerSimulation(const std::string& name, Simulation simulation) {
  std::lock_guard lock(mutex_);
  for (const auto& entry : simulations_) {
    if (entry.first == name) return;
  }
  simulations_.emplace_back(name, std::move(simulation));
}

std::vector<std::pair<std::string, Simulation>> Simulations::simulations() const {
  std::lock_guard lock(mutex_);
  return simulations_;
}

Simulation pressSimulation() {
  return [](JSContextRef, std::span<const JSValueRef> arguments) -> SimulatedInput {
    if (!arguments.empty()) {
      throw js::Exception("host.simulate.press(tag) takes no arguments after the tag", js::ErrorKind::TypeError);
    }
    return [](ViewComponentView& view) {
      ui::UIControl* control = firstControl(view);
      if (!control) throw std::runtime_error("the view mounted under tag " + std::to_string(view.tag()) + " holds no control");
      const auto size = control->bounds().size;
      // The centre in the control's own coordinates, e.g. (20, 10) for a 40 by 20 control, is
      // mapped into the component view's coordinates.
      const auto point = control->convertPointToView({size.width / 2, size.height / 2}, &view);
      // Walks up from the hit view and stops at the component view; the first control met gets the
      // tap, and a hit with no control below the component view does nothing.
      for (ui::UIView* hit = view.hitTest(point); hit && hit != &view; hit = hit->superview()) {
        if (auto* touched = dynamic_cast<ui::UIControl*>(hit)) {
          touched->touchUpInside();
          return;
        }
      }
    };
  };
}

}  // namespace runtime
