#pragma once

// The common base of every native object that JavaScript can hold.
//
// Contract:
// - An object has a name, given at construction (interfaces inherit this
//   class virtually, so the most derived class names it); the name appears in
//   the object's text form and in the labels of its failure texts. Each
//   interface also states the name of its objects as `kObjectName`, which
//   failure texts use where no object is at hand (a call on a foreign
//   `this`); this class's own is "BridgeObject", the runtime's word for it.
// - `equals` is identity unless an interface says otherwise; `toString` is
//   "[BridgeObject <name>]"; `externalMemorySize` is the native memory the
//   object holds beyond what the engine sees (reported to the engine's
//   collector when the object is handed to JavaScript); `dispose` lets the
//   object free what it can early and does nothing here.
// - JavaScript sees `name` (read-only) and `equals`, `toString`, `dispose`
//   on every bridge object; `registerMethods` fills those base members and,
//   in an interface's override, the interface's own table, once per type.
// - Objects are held through std::shared_ptr; the engine's wrapper holds one
//   reference and drops it when collected, on any thread, so an object must
//   be safe to destroy on any thread.
// Threads: `registerMethods` and the members run on the thread that calls
// them (for JavaScript, the JavaScript thread).

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "bridge/MemberTable.h"

namespace bridge {

class BridgeObject : public std::enable_shared_from_this<BridgeObject> {
 public:
  static constexpr const char* kObjectName = "BridgeObject";

  explicit BridgeObject(std::string name) : name_(std::move(name)) {}
  virtual ~BridgeObject() = default;

  BridgeObject(const BridgeObject&) = delete;
  BridgeObject& operator=(const BridgeObject&) = delete;

  const std::string& name() const { return name_; }
  virtual bool equals(const std::shared_ptr<BridgeObject>& other) const;
  virtual std::string toString() const;
  virtual size_t externalMemorySize() const { return 0; }
  virtual void dispose() {}

  // Fills the member tables of this object's type and selects the table the
  // object shows.
  virtual void registerMethods();
  // The table selected by `registerMethods` (the base table before it ran).
  const MemberTable& memberTable() const { return *table_; }

  // This object as `Interface` when it shows the interface's members (its
  // `registerMethods` selected that table), else null: the members' test of
  // `this`, which costs a comparison where a dynamic_cast would walk the
  // class hierarchy on every call.
  template <class Interface>
  Interface* as() {
    if constexpr (std::is_same_v<Interface, BridgeObject>) {
      return this;
    } else {
      return table_ == &MemberTable::of<Interface>() ? static_cast<Interface*>(interface_) : nullptr;
    }
  }

 protected:
  // Selects the table of `Interface`, filling it with `fill` if no object of
  // the interface did before.
  template <class Interface>
  void registerMembers(const std::function<void(MemberTable&)>& fill) {
    MemberTable& table = MemberTable::of<Interface>();
    table.fillOnce(fill);
    interface_ = dynamic_cast<Interface*>(this);
    table_ = &table;
  }

 private:
  std::string name_;
  const MemberTable* table_ = &MemberTable::base();
  // This object as the interface of `table_`, for `as`.
  void* interface_ = nullptr;
};

}  // namespace bridge
