/*
 * Maps a captured failure to a stable code and a message prefixed with the call's name by
 * rethrowing it and catching the most specific kind first; makeError turns the result into a
 * JavaScript Error with that code.
 */
#include "appframework/Rejection.h"

#include "appframework/CodedException.h"
#include "appframework/Task.h"
#include "foundation/NSError.h"
#include "js/ThreadCheck.h"
#include "js/Values.h"

namespace appframework {

Rejection Rejection::from(std::exception_ptr failure, const std::string& call) {
  const std::string prefix = call + " failed: ";
  try {
    std::rethrow_exception(failure);
  } catch (const CodedException& error) {
    return {error.code(), prefix + error.what()};
  } catch (const CancellationError& error) {
    return {"cancelled", prefix + error.what()};
  } catch (const foundation::NSError& error) {
    return {error.domain() + ":" + std::to_string(error.code()), prefix + error.localizedDescription()};
  } catch (const std::exception& error) {
    // "Db.open" failing with runtime_error("disk full") gives code "internal", message "Db.open
    // failed: disk full".
    return {"internal", prefix + error.what()};
  } catch (...) {
    return {"internal", prefix + "an unknown failure"};
  }
}

JSObjectRef Rejection::makeError(JSContextRef ctx) const {
  js::assertOnJavaScriptThread();
  JSObjectRef error = js::makeError(ctx, message);
  js::setProperty(ctx, error, "code", js::makeString(ctx, code));
  return error;
}

}  // namespace appframework
