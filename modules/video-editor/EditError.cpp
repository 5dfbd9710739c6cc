/*
 * Maps each error case to its name, which serves as the exception's code and, after "EditError.",
 * as its what() text.
 */
#include "video-editor/EditError.h"

namespace quorin::videoeditor {

namespace {

const char* caseName(EditError::Case errorCase) {
  switch (errorCase) {
    case EditError::invalidSource: return "invalidSource";
    case EditError::invalidRange: return "invalidRange";
    case EditError::changedSource: return "changedSource";
    case EditError::unsupportedVideo: return "unsupportedVideo";
    case EditError::invalidOperation: return "invalidOperation";
  }
  // Reached only for a value outside the enumerators, such as an integer cast to Case.
  return "unknown";
}

}  // namespace

EditError::EditError(Case errorCase) : case_(errorCase), description_(std::string("EditError.") + caseName(errorCase)) {}

std::string EditError::code() const {
  return caseName(case_);
}

}  // namespace quorin::videoeditor
