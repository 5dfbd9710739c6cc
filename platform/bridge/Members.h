#pragma once

// Member entries made from an interface's virtual operations: the callable
// the engine runs for a method, a property getter or a property setter.
//
// Contract, for every call the engine makes:
// 1. `this` must hold a native object of the interface (bridge/NativeState.h);
//    otherwise a JavaScript TypeError says so, naming the interface as the
//    bundle knows it ("<Interface::kObjectName>.<member> was called on a
//    value that is not a native <Interface::kObjectName> object"), and
//    nothing else happens. The object lives until the call ends: `this`, which
//    the engine keeps for the call, holds a shared reference to it.
// 2. The argument count is checked before anything is converted: the
//    accepted range runs from the declared parameter count less the trailing
//    optional parameters up to the declared count. Outside it the Error is
//    "`<label>` expected <n> arguments, but received <m>!" or, with a range,
//    "`<label>` expected between <lo> and <hi> arguments, but received <m>!".
//    The label is "<object name>.<member>" plus "(...)" for methods.
// 3. Each parameter is converted in order from its argument, or from the
//    shape's one default undefined value past the given count; the operation
//    is called through the virtual member pointer; the result is converted.
// 4. A standard failure from step 3 becomes an Error "<label>: <text>"; an
//    exception of the bundle's own code (js::ThrownValue: a throwing getter
//    or Proxy trap met while an argument was read) is thrown on unchanged;
//    anything else thrown becomes "`<label>` threw an unknown <raw type name>
//    error.".
// The code of a wrapper exists once per signature (interface, result and
// parameter types); entries of one signature differ only in what they
// capture (name and member pointer).
// Threads: the engine calls entries on the JavaScript thread.

#include <JavaScriptCore/JavaScript.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "bridge/Convert.h"
#include "bridge/MemberTable.h"
#include "bridge/NativeState.h"
#include "bridge/PromiseConvert.h"
#include "bridge/TypeName.h"
#include "js/HostFunction.h"
#include "js/Values.h"

namespace bridge {

namespace members {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// How many of the parameters, counted from the end, are optional.
template <class... Args>
constexpr size_t trailingOptionalCount() {
  constexpr bool optional[] = {IsOptional<std::decay_t<Args>>::value..., false};
  size_t count = 0;
  for (size_t i = sizeof...(Args); i > 0 && optional[i - 1]; --i) ++count;
  return count;
}

// Breaks a member function pointer (const or not) into its parts.
template <class Operation>
struct Signature;
template <class C, class R, class... Args>
struct Signature<R (C::*)(Args...)> {
  using Result = R;
  using Parameters = std::tuple<std::decay_t<Args>...>;
  static constexpr size_t declared = sizeof...(Args);
  static constexpr size_t required = declared - trailingOptionalCount<Args...>();
};
template <class C, class R, class... Args>
struct Signature<R (C::*)(Args...) const> : Signature<R (C::*)(Args...)> {};

std::string countMessage(const std::string& label, size_t required, size_t declared, size_t received);
[[noreturn]] void refuseThis(const std::string& interfaceName, const std::string& member);

template <class Interface, class Operation>
JSValueRef invoke(JSContextRef ctx, JSObjectRef self, std::span<const JSValueRef> arguments, const std::string& name,
                  Operation operation, const char* labelSuffix) {
  using Shape = Signature<Operation>;
  const std::shared_ptr<BridgeObject>* state = nativeStateOf(self);
  Interface* object = state ? (*state)->template as<Interface>() : nullptr;
  if (!object) refuseThis(Interface::kObjectName, name + labelSuffix);
  auto label = [&] { return object->name() + "." + name + labelSuffix; };
  if (arguments.size() < Shape::required || arguments.size() > Shape::declared) {
    throw js::Exception(countMessage(label(), Shape::required, Shape::declared, arguments.size()));
  }
  try {
    // Missing trailing arguments read as the engine's one undefined.
    auto argumentAt = [&](size_t i) { return i < arguments.size() ? arguments[i] : js::undefinedValue(ctx); };
    return [&]<size_t... I>(std::index_sequence<I...>) -> JSValueRef {
      // Braced initialisation converts the parameters in order.
      typename Shape::Parameters parameters{
          Convert<std::tuple_element_t<I, typename Shape::Parameters>>::fromJS(ctx, argumentAt(I))...};
      using Result = typename Shape::Result;
      if constexpr (std::is_void_v<Result>) {
        ((*object).*operation)(std::get<I>(std::move(parameters))...);
        return js::undefinedValue(ctx);
      } else {
        return Convert<std::decay_t<Result>>::toJS(ctx, ((*object).*operation)(std::get<I>(std::move(parameters))...));
      }
    }(std::make_index_sequence<Shape::declared>{});
  } catch (const js::ThrownValue&) {
    throw;
  } catch (const std::exception& failure) {
    throw js::Exception(label() + ": " + failure.what());
  } catch (...) {
    throw js::Exception("`" + label() + "` threw an unknown " + currentExceptionTypeName() + " error.");
  }
}

template <class Interface, class Operation>
MemberEntry entry(std::string name, Operation operation, const char* labelSuffix) {
  js::HostCallable call = [name, operation, labelSuffix](JSContextRef ctx, JSObjectRef self,
                                                         std::span<const JSValueRef> arguments) {
    return invoke<Interface>(ctx, self, arguments, name, operation, labelSuffix);
  };
  return MemberEntry{std::move(call), Signature<Operation>::declared, std::move(name)};
}

}  // namespace members

// A method: label "<object>.<name>(...)".
template <class Interface, class Operation>
MemberEntry method(std::string name, Operation operation) {
  return members::entry<Interface>(std::move(name), operation, "(...)");
}

// A property getter (no parameters) or setter (one parameter): label
// "<object>.<name>".
template <class Interface, class Operation>
MemberEntry getter(std::string name, Operation operation) {
  static_assert(members::Signature<Operation>::declared == 0, "a getter takes no parameters");
  return members::entry<Interface>(std::move(name), operation, "");
}
template <class Interface, class Operation>
MemberEntry setter(std::string name, Operation operation) {
  static_assert(members::Signature<Operation>::declared == 1, "a setter takes one parameter");
  return members::entry<Interface>(std::move(name), operation, "");
}

}  // namespace bridge
