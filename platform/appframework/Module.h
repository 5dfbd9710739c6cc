#pragma once

// The base class of native modules. The module registry creates each module
// with the app context and asks it once for its definition.
// Threads: created, asked for its definition and destroyed by the registry on
// the JavaScript thread, or on the executor's thread when the last call in
// flight ends during the runtime's shutdown; the definition's bodies and
// hooks run where ModuleDefinition.h says.

#include <memory>

#include "appframework/AppContext.h"
#include "appframework/ModuleDefinition.h"

namespace appframework {

class Module {
 public:
  explicit Module(std::shared_ptr<const AppContext> appContext) : appContext_(std::move(appContext)) {}
  virtual ~Module() = default;
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  // The module's functions and hooks.
  virtual ModuleDefinition definition() = 0;

  const std::shared_ptr<const AppContext>& appContext() const { return appContext_; }

 private:
  std::shared_ptr<const AppContext> appContext_;
};

}  // namespace appframework
