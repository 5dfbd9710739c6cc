/*
 * Reads the generic style key into the optional width and height of a props record that starts as
 * a copy of the source record.
 */
#include "runtime/ViewProps.h"

#include <cmath>
#include <stdexcept>

#include "js/ThreadCheck.h"
#include "js/ValueDescription.h"
#include "js/Values.h"

namespace runtime {

namespace {

std::optional<double> readLength(JSContextRef ctx, JSObjectRef style, const char* name) {
  JSValueRef value = js::getProperty(ctx, style, name);
  if (JSValueIsUndefined(ctx, value)) return std::nullopt;
  // A non-number becomes -1 so it fails the same check as a negative length; NaN and infinities
  // fail too, and 0 is allowed.
  const double points = JSValueIsNumber(ctx, value) ? JSValueToNumber(ctx, value, nullptr) : -1;
  if (!std::isfinite(points) || points < 0) {
    throw std::runtime_error(std::string(name) + " must be a number of points, 0 or more, got " +
                             js::describeValue(ctx, value));
  }
  return points;
}

}  // namespace

ViewProps::ViewProps(const std::string& componentName, const ViewProps& sourceProps, const RawProps& rawProps,
                     const KeyFilter& filterObjectKeys)
    : ViewProps(sourceProps) {
  js::assertOnJavaScriptThread();
  for (std::string_view key : rawProps.keys()) {
    if (filterObjectKeys && filterObjectKeys(key)) continue;
    // Only style is generic here; other unclaimed keys pass untouched.
    if (key != "style") continue;
    JSContextRef ctx = rawProps.context();
    JSValueRef style = rawProps.at(key)->jsValue();
    try {
      if (JSValueIsUndefined(ctx, style) || JSValueIsNull(ctx, style)) {
        // A null or undefined style clears both lengths.
        width.reset();
        height.reset();
        continue;
      }
      if (!JSValueIsObject(ctx, style)) {
        throw std::runtime_error("must be an object, got " + js::describeValue(ctx, style));
      }
      JSObjectRef object = JSValueToObject(ctx, style, nullptr);
      // Both lengths are read again, so a style without width, as in {height: 40}, clears a width
      // the source record held.
      width = readLength(ctx, object, "width");
      height = readLength(ctx, object, "height");
    } catch (const std::exception& failure) {
      throw std::runtime_error(componentName + ".style: " + failure.what());
    }
  }
}

}  // namespace runtime
