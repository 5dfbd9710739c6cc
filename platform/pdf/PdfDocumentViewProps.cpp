/*
 * Builds the component's props from raw JavaScript props. The generic view props are told to skip
 * the `path` key, which is parsed here on top of the value copied from the source props.
 */
#include "pdf/PdfDocumentViewProps.h"

#include <stdexcept>

#include "js/HostFunction.h"
#include "js/ValueDescription.h"
#include "js/Values.h"

namespace pdf {

PdfDocumentViewProps::PdfDocumentViewProps(const std::string& componentName, const PdfDocumentViewProps& source,
                                           const runtime::RawProps& rawProps)
    : runtime::ViewProps(componentName, source, rawProps, [](std::string_view key) { return key == "path"; }),
      path(source.path) {
  const runtime::RawValue* value = rawProps.at("path");
  // An absent `path` keeps the value copied from `source`, so an update that omits it leaves the
  // path as it was.
  if (!value) return;
  JSContextRef ctx = rawProps.context();
  JSValueRef js = value->jsValue();
  // Null and undefined both clear the path, which makes the view show no document.
  if (JSValueIsUndefined(ctx, js) || JSValueIsNull(ctx, js)) {
    path.clear();
  } else if (JSValueIsString(ctx, js)) {
    path = js::toString(ctx, js);
    // A file path ends at a zero byte; the rest would name another file.
    if (path.find('\0') != std::string::npos) {
      throw js::Exception(componentName + ".path: a file path cannot hold a NUL character", js::ErrorKind::TypeError);
    }
  } else {
    throw std::runtime_error(componentName + ".path: must be a text, got " + js::describeValue(ctx, js));
  }
}

const std::shared_ptr<const PdfDocumentViewProps>& PdfDocumentViewProps::defaultSharedProps() {
  // Created once on the first call and shared by every caller.
  static const auto props = std::make_shared<const PdfDocumentViewProps>();
  return props;
}

}  // namespace pdf
