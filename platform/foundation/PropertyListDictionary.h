#pragma once

// A property list whose root is a dictionary, read from a file in either of
// the platform's formats (XML or binary), as `NSDictionary
// dictionaryWithContentsOfURL:` reads one.
//
// Contract: `contentsOfFile` answers nothing when the file cannot be read,
// is not a property list, or its root is not a dictionary; it reads the disk
// on every call. `stringForKey` answers the text stored under a key, or
// nothing when the key is missing or holds another kind of value.
// Threads: any; an instance is immutable.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace foundation {

class PropertyListDictionary {
 public:
  static std::optional<PropertyListDictionary> contentsOfFile(const std::filesystem::path& file);

  std::optional<std::string> stringForKey(const std::string& key) const;

 private:
  struct Root;
  explicit PropertyListDictionary(std::shared_ptr<const Root> root) : root_(std::move(root)) {}

  std::shared_ptr<const Root> root_;
};

}  // namespace foundation
