#pragma once

// Conversions between native values and JavaScript values, one
// specialisation of `Convert<T>` per native type. Records and enumerations
// of a module add their own specialisations beside their types.
//
// Contract: `fromJS` takes the value with the runtime's strict accesses and
// throws a standard failure when it does not convert; `toJS` makes new
// JavaScript values; `canConvert` tells, without failing, whether `fromJS`
// would take the value as this type (used to pick a variant's alternative).
// - optional<T>: undefined is absent; absent is written as undefined.
// - NullMarker: null.
// - vector<T>: an array (whatever Array.isArray accepts), read element by
//   element in order, growing as elements arrive (never sized from the
//   length alone); written as an array made at its final length. It can
//   convert when the value is an array that is empty or whose element 0 can
//   convert.
// - variant<A, B...>: the first alternative that can convert; otherwise
//   "Cannot convert "<String(value)>" to any type in variant<A, B>!" with the
//   alternatives' raw type names, String(value) cut after 100 units
//   (js::toBoundedString).
// - shared_ptr<T> of a bridge interface: the native object behind a bridge
//   object, an empty pointer for null and undefined; written as the bridge
//   object, an empty pointer as null. Anything else fails with a TypeError
//   naming the interface as the bundle knows it (T::kObjectName).
// Exceptions that the bundle's code throws while a value is read (getters,
// Proxy traps, toString) propagate unchanged as js::ThrownValue.
// Threads: JavaScript thread only.

#include <JavaScriptCore/JavaScript.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "bridge/BridgeObject.h"
#include "bridge/NativeState.h"
#include "bridge/NullMarker.h"
#include "bridge/TypeName.h"
#include "js/Access.h"
#include "js/HostFunction.h"
#include "js/ValueDescription.h"
#include "js/Values.h"

namespace bridge {

template <class T>
struct Convert;

template <>
struct Convert<std::string> {
  static std::string fromJS(JSContextRef ctx, JSValueRef value) { return js::asString(ctx, value); }
  static JSValueRef toJS(JSContextRef ctx, const std::string& text) { return js::makeString(ctx, text); }
  static bool canConvert(JSContextRef ctx, JSValueRef value) { return JSValueIsString(ctx, value); }
};

template <>
struct Convert<bool> {
  static bool fromJS(JSContextRef ctx, JSValueRef value) { return js::asBoolean(ctx, value); }
  static JSValueRef toJS(JSContextRef ctx, bool flag) { return JSValueMakeBoolean(ctx, flag); }
  static bool canConvert(JSContextRef ctx, JSValueRef value) { return JSValueIsBoolean(ctx, value); }
};

template <>
struct Convert<NullMarker> {
  static NullMarker fromJS(JSContextRef ctx, JSValueRef value) {
    if (!JSValueIsNull(ctx, value)) {
      throw js::Exception(js::describeValue(ctx, value) + " is not null", js::ErrorKind::TypeError);
    }
    return {};
  }
  static JSValueRef toJS(JSContextRef ctx, NullMarker) { return js::nullValue(ctx); }
  static bool canConvert(JSContextRef ctx, JSValueRef value) { return JSValueIsNull(ctx, value); }
};

template <class T>
struct Convert<std::optional<T>> {
  static std::optional<T> fromJS(JSContextRef ctx, JSValueRef value) {
    if (JSValueIsUndefined(ctx, value)) return std::nullopt;
    return Convert<T>::fromJS(ctx, value);
  }
  static JSValueRef toJS(JSContextRef ctx, const std::optional<T>& value) {
    return value ? Convert<T>::toJS(ctx, *value) : js::undefinedValue(ctx);
  }
  static bool canConvert(JSContextRef ctx, JSValueRef value) {
    return JSValueIsUndefined(ctx, value) || Convert<T>::canConvert(ctx, value);
  }
};

template <class T>
struct Convert<std::vector<T>> {
  static std::vector<T> fromJS(JSContextRef ctx, JSValueRef value) {
    JSObjectRef array = js::asArray(ctx, js::asObject(ctx, value));
    const size_t length = js::arrayLength(ctx, array);
    std::vector<T> items;
    for (size_t i = 0; i < length; ++i) items.push_back(Convert<T>::fromJS(ctx, js::elementAt(ctx, array, i)));
    return items;
  }
  static JSValueRef toJS(JSContextRef ctx, const std::vector<T>& items) {
    std::vector<JSValueRef> elements;
    elements.reserve(items.size());
    for (const auto& item : items) elements.push_back(Convert<T>::toJS(ctx, item));
    return js::makeArray(ctx, elements);
  }
  static bool canConvert(JSContextRef ctx, JSValueRef value) {
    if (!js::isArray(ctx, value)) return false;
    JSObjectRef array = JSValueToObject(ctx, value, nullptr);
    return js::arrayLength(ctx, array) == 0 || Convert<T>::canConvert(ctx, js::elementAt(ctx, array, 0));
  }
};

template <class... Alternatives>
struct Convert<std::variant<Alternatives...>> {
  using Variant = std::variant<Alternatives...>;

  static Variant fromJS(JSContextRef ctx, JSValueRef value) {
    std::optional<Variant> result;
    // The first alternative that can take the value, in declaration order.
    ((!result && Convert<Alternatives>::canConvert(ctx, value)
          ? (result.emplace(std::in_place_type<Alternatives>, Convert<Alternatives>::fromJS(ctx, value)), true)
          : false) ||
     ...);
    if (!result) {
      std::string names;
      ((names += (names.empty() ? "" : ", ") + rawTypeName<Alternatives>()), ...);
      throw std::runtime_error("Cannot convert \"" + js::toBoundedString(ctx, value) + "\" to any type in variant<" +
                               names + ">!");
    }
    return std::move(*result);
  }
  static JSValueRef toJS(JSContextRef ctx, const Variant& value) {
    if (value.valueless_by_exception()) {
      throw std::runtime_error("Variant can never have index " + std::to_string(value.index()) + "!");
    }
    return std::visit([ctx](const auto& alternative) { return Convert<std::decay_t<decltype(alternative)>>::toJS(ctx, alternative); },
                      value);
  }
  static bool canConvert(JSContextRef ctx, JSValueRef value) {
    return (Convert<Alternatives>::canConvert(ctx, value) || ...);
  }
};

// Bridge objects cross as the JavaScript objects that hold them.
template <class T>
  requires std::is_base_of_v<BridgeObject, T>
struct Convert<std::shared_ptr<T>> {
  static std::shared_ptr<T> fromJS(JSContextRef ctx, JSValueRef value) {
    if (isEmpty(ctx, value)) return nullptr;
    const std::shared_ptr<BridgeObject>* state = nativeStateOf(ctx, value);
    std::shared_ptr<T> object = state ? std::dynamic_pointer_cast<T>(*state) : nullptr;
    if (!object) {
      throw js::Exception(js::describeValue(ctx, value) + " is not a native " + T::kObjectName + " object",
                          js::ErrorKind::TypeError);
    }
    return object;
  }
  static JSValueRef toJS(JSContextRef ctx, const std::shared_ptr<T>& object) {
    if (!object) return js::nullValue(ctx);
    return wrap(ctx, object);
  }
  static bool canConvert(JSContextRef ctx, JSValueRef value) {
    const std::shared_ptr<BridgeObject>* state = nativeStateOf(ctx, value);
    return isEmpty(ctx, value) || (state && std::dynamic_pointer_cast<T>(*state));
  }

 private:
  static bool isEmpty(JSContextRef ctx, JSValueRef value) {
    return JSValueIsNull(ctx, value) || JSValueIsUndefined(ctx, value);
  }
};

}  // namespace bridge
