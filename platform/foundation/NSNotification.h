#pragma once

// A notification: a name, the object that posted it (its sender, or none) and
// nothing else. Plain value; the sender is shared so that an observer may
// keep it, and compared by identity.

#include <memory>
#include <string>

namespace foundation {

struct NSNotification {
  std::string name;
  std::shared_ptr<void> object;
};

}  // namespace foundation
