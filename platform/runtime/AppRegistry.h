#pragma once

// `host.registerApp(key, run)`: the apps the bundle registers by key, and the
// start of one of them.
//
// Contract: a later registration under the same key replaces the earlier
// one. `runApp` calls the registered function with the initial properties
// (undefined when there are none) and answers the failure text when there is
// no app under the key or the function threw.
// Threads: JavaScript thread only. `clear` must run before the context is
// released (a teardown hook).

#include <JavaScriptCore/JavaScript.h>

#include <map>
#include <optional>
#include <string>

#include "js/ProtectedValue.h"

namespace runtime {

class AppRegistry {
 public:
  void install(JSContextRef ctx, JSObjectRef host);
  std::optional<std::string> runApp(JSContextRef ctx, const std::string& key, JSValueRef initialProperties);
  void clear() { apps_.clear(); }

 private:
  std::map<std::string, js::ProtectedValue> apps_;
};

}  // namespace runtime
