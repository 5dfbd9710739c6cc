/*
 * Reads the whole file into memory and lets libplist parse it in either format. The parsed tree is
 * kept in a shared, immutable Root, which frees it when the last copy of the dictionary goes.
 */
#include "foundation/PropertyListDictionary.h"

#include <plist/plist.h>

#include <fstream>
#include <limits>
#include <sstream>

namespace foundation {

struct PropertyListDictionary::Root {
  explicit Root(plist_t owned) : node(owned) {}
  ~Root() { plist_free(node); }
  Root(const Root&) = delete;
  Root& operator=(const Root&) = delete;

  plist_t node;
};

std::optional<PropertyListDictionary> PropertyListDictionary::contentsOfFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string data = bytes.str();
  // libplist takes a 32-bit length, so larger files are refused rather than cut short; an empty
  // file is no property list.
  if (data.empty() || data.size() > std::numeric_limits<uint32_t>::max()) return std::nullopt;

  plist_t node = nullptr;
  plist_from_memory(data.data(), static_cast<uint32_t>(data.size()), &node);
  if (!node) return std::nullopt;
  // Wrapped before the type check so that a root that is not a dictionary is freed when the call
  // answers nothing.
  auto root = std::make_shared<const Root>(node);
  if (plist_get_node_type(node) != PLIST_DICT) return std::nullopt;
  return PropertyListDictionary(std::move(root));
}

std::optional<std::string> PropertyListDictionary::stringForKey(const std::string& key) const {
  plist_t item = plist_dict_get_item(root_->node, key.c_str());
  if (!item || plist_get_node_type(item) != PLIST_STRING) return std::nullopt;
  uint64_t length = 0;
  const char* text = plist_get_string_ptr(item, &length);
  if (!text) return std::nullopt;
  return std::string(text, length);
}

}  // namespace foundation
