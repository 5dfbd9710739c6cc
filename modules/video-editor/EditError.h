#pragma once

// The video editor's own failures. A case carries no payload and no message;
// the bundle sees the case name as the rejection's `code`.
// Threads: a plain value.

#include <string>

#include "appframework/CodedException.h"

namespace quorin::videoeditor {

class EditError : public appframework::CodedException {
 public:
  enum Case {
    invalidSource,     // the source URI cannot be used, or its copy cannot be made or is out of size bounds
    invalidRange,      // the trim range, or the source's duration, is out of bounds
    changedSource,     // the fresh copy's fingerprint differs from the caller's
    unsupportedVideo,  // not an accepted video, a limit broken, or it cannot be composed or exported
    invalidOperation,  // the job id or the registry's state does not let the job start
  };

  explicit EditError(Case errorCase);

  Case errorCase() const { return case_; }
  // The case name, as "invalidSource".
  std::string code() const override;
  // "EditError." and the case name.
  const char* what() const noexcept override { return description_.c_str(); }

 private:
  Case case_;
  std::string description_;
};

}  // namespace quorin::videoeditor
