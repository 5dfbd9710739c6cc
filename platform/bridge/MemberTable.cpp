/*
 * Holds the member lists of one interface and guards them against name clashes. Each add scans the
 * existing lists and throws std::runtime_error before pushing. fillOnce lets the first caller fill
 * an empty table under a mutex.
 */
#include "bridge/MemberTable.h"

#include <algorithm>
#include <stdexcept>

namespace bridge {

namespace {

bool holds(const std::vector<MemberEntry>& entries, const std::string& name) {
  return std::any_of(entries.begin(), entries.end(), [&](const MemberEntry& entry) { return entry.name == name; });
}

[[noreturn]] void refuse(const std::string& kind, const std::string& name, const std::string& existing) {
  throw std::runtime_error("Cannot add Hybrid " + kind + " \"" + name + "\" - a " + existing +
                           " with that name already exists!");
}

}  // namespace

MemberTable& MemberTable::base() {
  static MemberTable table(nullptr);
  return table;
}

void MemberTable::fillOnce(const std::function<void(MemberTable&)>& fill) {
  std::lock_guard lock(fillMutex_);
  // Emptiness serves as the filled flag. A fill that adds nothing leaves the table empty, so the
  // next caller runs its fill again.
  if (isEmpty()) fill(*this);
}

void MemberTable::addMethod(MemberEntry entry) {
  // A method clashes with any getter or setter. A getter and a setter may share a name, which
  // makes one read-write property.
  if (holds(getters_, entry.name) || holds(setters_, entry.name)) refuse("Method", entry.name, "property");
  if (holds(methods_, entry.name)) refuse("Method", entry.name, "method");
  methods_.push_back(std::move(entry));
}

void MemberTable::addGetter(MemberEntry entry) {
  if (holds(getters_, entry.name)) refuse("Property Getter", entry.name, "getter");
  if (holds(methods_, entry.name)) refuse("Property Getter", entry.name, "method");
  getters_.push_back(std::move(entry));
}

void MemberTable::addSetter(MemberEntry entry) {
  if (holds(setters_, entry.name)) refuse("Property Setter", entry.name, "setter");
  if (holds(methods_, entry.name)) refuse("Property Setter", entry.name, "method");
  setters_.push_back(std::move(entry));
}

}  // namespace bridge
