#pragma once

// The members a bridge object shows to JavaScript: one table per interface
// type for the whole process, chained to the table of `BridgeObject` (whose
// members every bridge object has).
//
// Contract:
// - `of<Interface>()` answers the interface's table, created on first use and
//   chained to `base()`. A table is filled once, by `fillOnce`, whichever
//   object of the interface asks first; later calls find it filled and do
//   nothing.
// - Adding a member whose name the table already holds fails with a
//   std::runtime_error: "Cannot add Hybrid Method "x" - a property with that
//   name already exists!" (or "- a method ..."), "Cannot add Hybrid Property
//   Getter "x" - a getter/method with that name already exists!", "Cannot add
//   Hybrid Property Setter "x" - a setter/method with that name already
//   exists!".
// - An entry holds the callable the engine calls (with `this` and the
//   arguments), the member's declared parameter count and its name; a getter
//   and a setter of one name make one read-write property.
// Threads: `fillOnce` is safe from any thread; the entries may be read by any
// thread once `fillOnce` has returned there. Tables live until process exit.

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "js/HostFunction.h"

namespace bridge {

struct MemberEntry {
  js::HostCallable call;
  size_t parameterCount;
  std::string name;
};

class MemberTable {
 public:
  // The table of `BridgeObject`, the end of every chain.
  static MemberTable& base();
  template <class Interface>
  static MemberTable& of() {
    static MemberTable table(&base());
    return table;
  }

  void fillOnce(const std::function<void(MemberTable&)>& fill);

  void addMethod(MemberEntry entry);
  void addGetter(MemberEntry entry);
  void addSetter(MemberEntry entry);

  const MemberTable* parent() const { return parent_; }
  const std::vector<MemberEntry>& methods() const { return methods_; }
  const std::vector<MemberEntry>& getters() const { return getters_; }
  const std::vector<MemberEntry>& setters() const { return setters_; }

  MemberTable(const MemberTable&) = delete;
  MemberTable& operator=(const MemberTable&) = delete;

 private:
  explicit MemberTable(const MemberTable* parent) : parent_(parent) {}
  bool isEmpty() const { return methods_.empty() && getters_.empty() && setters_.empty(); }

  const MemberTable* parent_;
  std::mutex fillMutex_;
  std::vector<MemberEntry> methods_;
  std::vector<MemberEntry> getters_;
  std::vector<MemberEntry> setters_;
};

}  // namespace bridge
