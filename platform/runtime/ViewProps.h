#pragma once

// The generic view props that every native component's props record starts
// from: the layout the bundle asks for in `style` (`width` and `height` in
// points; a missing one fills the surface along that axis).
//
// Contract:
// - Props records are immutable once made and shared by reference counting;
//   they may be released on any thread, so whatever a derived record holds
//   must be safe to release anywhere.
// - Construction from a source record and parsed raw props reads the generic
//   keys: every key that the component's key filter does not claim. Keys it
//   does not know are left alone; a key that is not present keeps the source
//   record's value.
// - A bad generic value fails with std::runtime_error whose message is the
//   component name, a full stop, the key, ": " and what was wrong.
// Threads: built on the JavaScript thread (raw props are JavaScript values);
// read anywhere.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/RawProps.h"

namespace runtime {

class ViewProps {
 public:
  // Answers true for the keys that belong to the component's own record.
  using KeyFilter = std::function<bool(std::string_view key)>;

  ViewProps() = default;
  ViewProps(const std::string& componentName, const ViewProps& sourceProps, const RawProps& rawProps,
            const KeyFilter& filterObjectKeys = {});
  virtual ~ViewProps() = default;

  std::optional<double> width;
  std::optional<double> height;
};

using SharedViewProps = std::shared_ptr<const ViewProps>;

}  // namespace runtime
