/*
 * Normalises failures. `toStandardFailure` rethrows the handle and rewraps whatever it catches as
 * a std::runtime_error. `makeJSError` turns a handle into a JavaScript Error on the engine thread.
 */
#include "bridge/StandardFailure.h"

#include <stdexcept>

#include "bridge/TypeName.h"
#include "foundation/NSError.h"
#include "js/ThreadCheck.h"
#include "js/Values.h"

namespace bridge {

std::exception_ptr toStandardFailure(const std::exception_ptr& failure) {
  if (!failure) return std::make_exception_ptr(std::runtime_error("Unknown error."));
  try {
    std::rethrow_exception(failure);
  } catch (const PrintedError& error) {
    return std::make_exception_ptr(std::runtime_error(error.printedForm()));
  } catch (const foundation::NSError& error) {
    return std::make_exception_ptr(std::runtime_error(error.description()));
  } catch (const std::exception& error) {
    return std::make_exception_ptr(std::runtime_error(error.what()));
  } catch (...) {
    return std::make_exception_ptr(std::runtime_error("Unknown " + currentExceptionTypeName() + " error."));
  }
}

JSObjectRef makeJSError(JSContextRef ctx, const std::exception_ptr& failure) {
  js::assertOnJavaScriptThread();
  if (!failure) return js::makeError(ctx, "Unknown error.");
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return js::makeError(ctx, error.what());
  } catch (...) {
    // A value that is not a std::exception, such as a thrown int, falls back to the raw type name
    // of the value being handled.
    return js::makeError(ctx, "Unknown " + currentExceptionTypeName() + " error.");
  }
}

}  // namespace bridge
