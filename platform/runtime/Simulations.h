#pragma once

// `host.simulate`: a person's input in a headless run, delivered to a mounted
// native view. Each facility adds its own kinds of input by name.
//
// Contract:
// - A simulation is registered once, at load time or before the runtime
//   starts (SimulationRegistration at namespace scope, in a library linked
//   whole); a second registration under a present name is ignored. The view
//   layer's own `press` comes first.
// - The bundle calls `host.simulate.<name>(tag, ...arguments)`. The tag must
//   name a mounted view; then the simulation's parser reads the remaining
//   arguments on the JavaScript thread (throw `js::Exception` for bad ones)
//   and answers the input, which the view layer runs on the main thread with
//   the view mounted under the tag, while the bundle's call waits. A failure
//   the input throws (std::exception) reaches the bundle as an Error whose
//   message starts with "host.simulate.<name>: ". The call returns undefined.
// Threads: registration during static initialisation; the parser on the
// JavaScript thread; the input on the main thread.

#include <JavaScriptCore/JavaScript.h>

#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace runtime {

class ViewComponentView;

using SimulatedInput = std::function<void(ViewComponentView& view)>;
using Simulation = std::function<SimulatedInput(JSContextRef ctx, std::span<const JSValueRef> arguments)>;

class Simulations {
 public:
  static Simulations& shared();

  void registerSimulation(const std::string& name, Simulation simulation);
  // The registered simulations in registration order.
  std::vector<std::pair<std::string, Simulation>> simulations() const;

 private:
  Simulations() = default;

  mutable std::mutex mutex_;
  std::vector<std::pair<std::string, Simulation>> simulations_;
};

struct SimulationRegistration {
  SimulationRegistration(const std::string& name, Simulation simulation) {
    Simulations::shared().registerSimulation(name, std::move(simulation));
  }
};

// The view layer's `press`: a tap on the first control of the view (depth
// first), delivered at the control's centre through hit testing, so that a
// view or control that takes no touches swallows it; a control that is hit
// and enabled sends its touch-up-inside actions. A view without a control
// fails.
Simulation pressSimulation();

}  // namespace runtime
