#pragma once

// A host-delegate handler: a package's hook into the runtime host, made and
// registered under the package's name at load time by the
// application-delegate loader. The runtime host keeps them; a handler that
// overrides nothing takes part in nothing.
// Threads: registration during static initialisation or on the main thread;
// reading from any thread.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace appframework {

class HostDelegateHandler {
 public:
  virtual ~HostDelegateHandler() = default;
};

struct RegisteredHostDelegateHandler {
  std::string packageName;
  std::shared_ptr<HostDelegateHandler> handler;
};

// The handlers registered so far, in the order of registration.
class HostDelegateHandlers {
 public:
  static HostDelegateHandlers& shared();

  void registerHandler(std::string packageName, std::shared_ptr<HostDelegateHandler> handler);
  std::vector<RegisteredHostDelegateHandler> handlers() const;

 private:
  mutable std::mutex mutex_;
  std::vector<RegisteredHostDelegateHandler> handlers_;
};

}  // namespace appframework
