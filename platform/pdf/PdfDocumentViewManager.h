#pragma once

// The PDF view component's legacy view manager: the table of props it exports
// by name with their declared types ("NSString", "BOOL", "BubblingEventBlock"),
// each with the setter that the legacy prop path uses.
//
// Contract:
// - The component's own props are in the table from the start; a local change
//   adds its entries with `addProp` at load time. A second entry under a
//   present name is ignored.
// - `setProp` applies a value to a component through the table; it answers
//   false, changing nothing, for a name that is not in the table or a value of
//   another kind than the entry declares.
// Threads: the table is filled during static initialisation and read-only
// afterwards; `setProp` on the main thread, like the component.

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "foundation/Dictionary.h"

namespace pdf {

class PdfDocumentView;

// An event callback of the bubbling kind: the bundle's handler for one event.
using BubblingEventBlock = std::function<void(const foundation::Dictionary& body)>;
using LegacyPropValue = std::variant<bool, double, std::string, BubblingEventBlock>;

struct LegacyProp {
  std::string name;
  std::string type;
  // Answers false for a value of another kind than `type`.
  std::function<bool(PdfDocumentView&, const LegacyPropValue&)> set;
};

class PdfDocumentViewManager {
 public:
  static const std::vector<LegacyProp>& propConfig();
  static void addProp(LegacyProp prop);
  static bool setProp(PdfDocumentView& view, const std::string& name, const LegacyPropValue& value);
};

}  // namespace pdf
