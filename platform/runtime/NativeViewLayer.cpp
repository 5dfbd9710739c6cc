/*
 * Implements `host.views` and `host.simulate`. Each call checks its arguments and reads the
 * bundle's props on the JavaScript thread, then hands the change to a MountingManager that lives
 * only on the main thread, through a synchronous main-queue call. Only after that call succeeds
 * does it record the view's descriptor and props and merge its handler props, so a failure leaves
 * the JavaScript-side state unchanged. Tags come from a counter that only increases. Teardown
 * clears the JavaScript-side state and destroys the manager on the main thread, which unmounts
 * every view.
 */
#include "runtime/NativeViewLayer.h"

#include <cmath>
#include <exception>
#include <map>
#include <memory>
#include <stdexcept>

#include "foundation/MainQueue.h"
#include "js/HostFunction.h"
#include "js/ThreadCheck.h"
#include "js/ValueDescription.h"
#include "js/Values.h"
#include "runtime/ComponentViewFactory.h"
#include "runtime/EventHandlers.h"
#include "runtime/MountingManager.h"
#include "runtime/Simulations.h"

namespace runtime {

namespace {

// A missing argument reads as undefined, so the checks that follow report it like any other wrong
// value.
JSValueRef argument(JSContextRef ctx, std::span<const JSValueRef> arguments, size_t index) {
  return index < arguments.size() ? arguments[index] : JSValueMakeUndefined(ctx);
}

// The bundle's props object, not yet read; empty for left-out props.
RawProps propsArgument(JSContextRef ctx, JSValueRef value, const std::string& call) {
  // Left-out props become empty RawProps, which parsing treats as nothing to read.
  if (JSValueIsUndefined(ctx, value)) return RawProps();
  // Arrays are objects to JavaScriptCore, so they are excluded explicitly.
  if (!JSValueIsObject(ctx, value) || JSValueIsArray(ctx, value)) {
    throw js::Exception(call + ": props must be an object, got " + js::describeValue(ctx, value),
                        js::ErrorKind::TypeError);
  }
  return RawProps(ctx, JSValueToObject(ctx, value, nullptr));
}

// The bundle's side of the mounted views, and the main thread's side.
class NativeViewLayer : public std::enable_shared_from_this<NativeViewLayer> {
 public:
  explicit NativeViewLayer(std::weak_ptr<js::JobQueue> queue)
      : queue_(std::move(queue)), handlers_(std::make_shared<EventHandlers>()) {}

  void install(JSContextRef ctx, JSObjectRef host);
  void teardown();

 private:
  // The descriptor and the last props record of a view, kept so that the next update can be parsed
  // over them.
  struct Mounted {
    std::shared_ptr<const ComponentDescriptor> descriptor;
    SharedViewProps props;
  };

  JSValueRef mount(JSContextRef ctx, std::span<const JSValueRef> arguments);
  JSValueRef update(JSContextRef ctx, std::span<const JSValueRef> arguments);
  JSValueRef unmount(JSContextRef ctx, std::span<const JSValueRef> arguments);
  JSValueRef simulate(const std::string& name, const Simulation& simulation, JSContextRef ctx,
                      std::span<const JSValueRef> arguments);

  int mountedTag(JSContextRef ctx, JSValueRef value, const std::string& call) const;
  // Reads the bundle's props (its getters run here, and only here) and makes
  // the record; `raw` keeps the values read.
  static SharedViewProps parse(const ComponentDescriptor& descriptor, const SharedViewProps& source, RawProps& raw);
  // Runs work with the main thread's mounting manager and waits; failures
  // come back as js::Exception prefixed with `call`.
  void onMain(const std::string& call, const std::function<void(MountingManager&)>& work);

  // JavaScript thread.
  std::weak_ptr<js::JobQueue> queue_;
  // Shared with every view's event emitter, which reaches the bundle's handler props through it.
  std::shared_ptr<EventHandlers> handlers_;
  std::map<int, Mounted> mounted_;
  // Tags start at 1 and are never reused, so `mountedTag` can reject any number outside 1 up to
  // the value below `nextTag_`.
  int nextTag_ = 1;
  // Set on the first main-thread call; teardown skips the main queue when it is false, since no
  // manager can exist then.
  bool reachedMain_ = false;
  // Main thread.
  std::unique_ptr<MountingManager> mounting_;
};

void NativeViewLayer::install(JSContextRef ctx, JSObjectRef host) {
  // Each host function holds a strong reference to the layer, so the layer lives as long as those
  // functions and the teardown hook do.
  auto self = shared_from_this();
  JSObjectRef views = JSObjectMake(ctx, nullptr, nullptr);
  js::setProperty(ctx, views, "mount", js::makeFunction(ctx, "mount", [self](JSContextRef c, JSObjectRef, auto a) {
                    return self->mount(c, a);
                  }));
  js::setProperty(ctx, views, "update", js::makeFunction(ctx, "update", [self](JSContextRef c, JSObjectRef, auto a) {
                    return self->update(c, a);
                  }));
  js::setProperty(ctx, views, "unmount",
                  js::makeFunction(ctx, "unmount", [self](JSContextRef c, JSObjectRef, auto a) {
                    return self->unmount(c, a);
                  }));
  js::setProperty(ctx, host, "views", views);

  JSObjectRef simulate = JSObjectMake(ctx, nullptr, nullptr);
  // `press` is listed first, and any registered simulation also named "press" is skipped, so the
  // built-in one is the one installed.
  std::vector<std::pair<std::string, Simulation>> simulations{{"press", pressSimulation()}};
  for (auto& entry : Simulations::shared().simulations()) {
    if (entry.first != "press") simulations.push_back(std::move(entry));
  }
  for (const auto& [name, simulation] : simulations) {
    js::setProperty(ctx, simulate, name,
                    js::makeFunction(ctx, name, [self, name, simulation](JSContextRef c, JSObjectRef, auto a) {
                      return self->simulate(name, simulation, c, a);
                    }));
  }
  js::setProperty(ctx, host, "simulate", simulate);
}

// The manager is destroyed through the main queue because it may only be destroyed on the main
// thread; its destructor unmounts every view.
void NativeViewLayer::teardown() {
  handlers_->clear();
  mounted_.clear();
  // Only a layer that has mounted something has views on the main thread.
  if (reachedMain_) foundation::MainQueue::shared().sync([this] { mounting_.reset(); });
}

SharedViewProps NativeViewLayer::parse(const ComponentDescriptor& descriptor, const SharedViewProps& source,
                                       RawProps& raw) {
  try {
    // `cloneProps` parses `raw`, which runs the bundle's getters, and builds the record from
    // `source` with the values read laid over it.
    return descriptor.cloneProps(source, raw);
  } catch (const js::Exception&) {
    throw;
  } catch (const std::exception& failure) {
    throw js::Exception(failure.what());
  }
}

void NativeViewLayer::onMain(const std::string& call, const std::function<void(MountingManager&)>& work) {
  // Set before the hop, so teardown still visits the main thread when this call fails after a
  // manager was made.
  reachedMain_ = true;
  std::exception_ptr failure;
  // `sync` answers false when the work did not run, which the message below treats as the
  // application having ended.
  const bool ran = foundation::MainQueue::shared().sync([&] {
    try {
      // Made lazily on the main thread on first use, since the manager must be constructed there.
      if (!mounting_) mounting_ = std::make_unique<MountingManager>();
      work(*mounting_);
    } catch (...) {
      failure = std::current_exception();
    }
  });
  if (!ran) throw js::Exception(call + ": the application has ended");
  if (!failure) return;
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    throw js::Exception(call + ": " + error.what());
  }
}

int NativeViewLayer::mountedTag(JSContextRef ctx, JSValueRef value, const std::string& call) const {
  if (!JSValueIsNumber(ctx, value)) {
    throw js::Exception(call + ": the tag must be the number that host.views.mount answered, got " +
                            js::describeValue(ctx, value),
                        js::ErrorKind::TypeError);
  }
  const double number = JSValueToNumber(ctx, value, nullptr);
  // Checked before the cast, so no out-of-range double is converted to int: 2.5, 0, NaN, or 7 when
  // `nextTag_` is 5 all fail here and read as "no view".
  const bool possible = number == std::floor(number) && number >= 1 && number < nextTag_;
  auto found = possible ? mounted_.find(static_cast<int>(number)) : mounted_.end();
  if (found == mounted_.end()) {
    throw js::Exception(call + ": no view is mounted under tag " + js::describeValue(ctx, value));
  }
  return found->first;
}

JSValueRef NativeViewLayer::mount(JSContextRef ctx, std::span<const JSValueRef> arguments) {
  const std::string call = "host.views.mount";
  JSValueRef component = argument(ctx, arguments, 0);
  if (!JSValueIsString(ctx, component)) {
    throw js::Exception(
        call + "(component, props): the component must be a name, got " + js::describeValue(ctx, component),
        js::ErrorKind::TypeError);
  }
  const std::string name = js::toString(ctx, component);
  auto descriptor = ComponentViewFactory::currentComponentViewFactory().componentDescriptor(name);
  if (!descriptor) {
    std::string known;
    for (const auto& registered : ComponentViewFactory::currentComponentViewFactory().componentNames()) {
      // Joins the registered names with commas, as in "Button, Slider".
      known += (known.empty() ? "" : ", ") + registered;
    }
    throw js::Exception(call + ": no native component is registered under the name " +
                        js::describeValue(ctx, component) + " (registered: " + (known.empty() ? "none" : known) + ")");
  }
  RawProps raw = propsArgument(ctx, argument(ctx, arguments, 1), call + "(component, props)");
  // A null source means there is no earlier record, so the props are parsed onto the component's
  // defaults.
  SharedViewProps props = parse(*descriptor, nullptr, raw);

  // None of the bundle's code runs from here on.
  const int tag = nextTag_++;
  auto eventEmitter = std::make_shared<const EventEmitter>(tag, queue_, handlers_);
  // If the mount throws, nothing below runs, so neither the handlers nor `mounted_` learn of the
  // tag.
  onMain(call, [&](MountingManager& mounting) { mounting.mount(tag, name, props, eventEmitter); });
  // `raw` was parsed by `parse` above, which `merge` requires.
  handlers_->merge(ctx, tag, raw);
  mounted_.emplace(tag, Mounted{std::move(descriptor), std::move(props)});
  return JSValueMakeNumber(ctx, tag);
}

JSValueRef NativeViewLayer::update(JSContextRef ctx, std::span<const JSValueRef> arguments) {
  const std::string call = "host.views.update";
  const int tag = mountedTag(ctx, argument(ctx, arguments, 0), call);
  RawProps raw = propsArgument(ctx, argument(ctx, arguments, 1), call + "(tag, props)");
  // Reading the props runs the bundle's getters, which may unmount or update
  // this very view: parse over copies, then look the view up again.
  const Mounted before = mounted_.at(tag);
  SharedViewProps props = parse(*before.descriptor, before.props, raw);
  const auto now = mounted_.find(tag);
  if (now == mounted_.end()) {
    throw js::Exception(call + ": the view under tag " + std::to_string(tag) +
                        " was unmounted while its props were read");
  }
  // Any successful update in between stores a new record pointer, so comparing pointers detects
  // it.
  if (now->second.props != before.props) {
    throw js::Exception(call + ": the view under tag " + std::to_string(tag) +
                        " was updated while its props were read");
  }
  // None of the bundle's code runs from here on: `now` stays valid.
  onMain(call, [&](MountingManager& mounting) { mounting.update(tag, props); });
  // The new record is stored only after the main thread has accepted it.
  now->second.props = std::move(props);
  handlers_->merge(ctx, tag, raw);
  return JSValueMakeUndefined(ctx);
}

JSValueRef NativeViewLayer::unmount(JSContextRef ctx, std::span<const JSValueRef> arguments) {
  const std::string call = "host.views.unmount";
  const int tag = mountedTag(ctx, argument(ctx, arguments, 0), call);
  // The main thread goes first; if it fails, the tag stays recorded and its handlers stay in
  // place.
  onMain(call, [&](MountingManager& mounting) { mounting.unmount(tag); });
  handlers_->remove(tag);
  mounted_.erase(tag);
  return JSValueMakeUndefined(ctx);
}

JSValueRef NativeViewLayer::simulate(const std::string& name, const Simulation& simulation, JSContextRef ctx,
                                     std::span<const JSValueRef> arguments) {
  const std::string call = "host.simulate." + name;
  const int tag = mountedTag(ctx, argument(ctx, arguments, 0), call);
  // The simulation reads its own arguments, those after the tag, on the JavaScript thread and
  // returns the input to apply; that input runs later on the main thread.
  SimulatedInput input = simulation(ctx, arguments.empty() ? arguments : arguments.subspan(1));
  onMain(call, [&](MountingManager& mounting) {
    auto view = mounting.viewForTag(tag);
    // The view is looked up again on the main thread, and a missing one surfaces as an Error for
    // this call.
    if (!view) throw std::runtime_error("no view is mounted under tag " + std::to_string(tag));
    input(*view);
  });
  return JSValueMakeUndefined(ctx);
}

}  // namespace

void installNativeViewLayer(js::Runtime& runtime, JSContextRef ctx, JSObjectRef host) {
  js::assertOnJavaScriptThread();
  // The layer receives the runtime's job queue as a weak pointer, which each view's event emitter
  // is given.
  auto layer = std::make_shared<NativeViewLayer>(runtime.jobQueue());
  layer->install(ctx, host);
  // The hook holds the layer until the runtime shuts down and calls `teardown` then.
  runtime.addTeardownHook([layer](JSContextRef) { layer->teardown(); });
}

}  // namespace runtime
