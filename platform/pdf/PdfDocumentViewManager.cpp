/*
 * Keeps the legacy prop table in a function-local static that starts with `path`. `addProp`
 * appends only names not yet present, and `setProp` finds a name by linear search and runs its
 * setter.
 */
#include "pdf/PdfDocumentViewManager.h"

#include <algorithm>

#include "pdf/PdfDocumentView.h"

namespace pdf {

namespace {

std::vector<LegacyProp>& table() {
  static std::vector<LegacyProp> props{
      {"path", "NSString",
       [](PdfDocumentView& view, const LegacyPropValue& value) {
         const auto* path = std::get_if<std::string>(&value);
         // A value of any kind other than a string is refused without touching the view.
         if (!path) return false;
         view.setPath(*path);
         return true;
       }},
  };
  return props;
}

}  // namespace

const std::vector<LegacyProp>& PdfDocumentViewManager::propConfig() {
  return table();
}

void PdfDocumentViewManager::addProp(LegacyProp prop) {
  auto& props = table();
  const bool present = std::any_of(props.begin(), props.end(), [&](const LegacyProp& p) { return p.name == prop.name; });
  if (!present) props.push_back(std::move(prop));
}

bool PdfDocumentViewManager::setProp(PdfDocumentView& view, const std::string& name, const LegacyPropValue& value) {
  for (const auto& prop : table()) {
    // `addProp` keeps names unique, so the first match is the only one.
    if (prop.name == name) return prop.set(view, value);
  }
  return false;
}

}  // namespace pdf
