#pragma once
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace quench {

// An operation a control calls when used, set in the scene: a described method of a
// component on a target object, with the argument of the kind the method takes (the int,
// float, bool or string below; none for a method without one).
//
// In a scene file a call is written as fields of its control, each named after the call:
// onClickTarget (object path), onClickComponent (type name; empty: the first component that
// describes the method), onClickMethod, onClickInt, onClickFloat, onClickBool, onClickString.
struct UiCall {
  Ref<GameObject> target;
  std::string component;
  std::string method;
  int intArg = 0;
  float floatArg = 0;
  bool boolArg = false;
  std::string stringArg;

  bool isSet() const { return !method.empty(); }
  // Calls the operation. A call that cannot be made (no target, no such component or method)
  // is an error line naming `owner` and `callName`, and does nothing else.
  void invoke(const Component& owner, std::string_view callName) const;

  // Adds the seven fields of the call `member` of T, named prefix + "Target", and so on, to T's
  // description (from inside its QUENCH_COMPONENT block).
  template <class T>
  static void describe(const char* prefix, UiCall T::*member);

 private:
  template <class T, class M>
  static void describeOne(const std::string& name, UiCall T::*call, M UiCall::*part);
};

template <class T, class M>
void UiCall::describeOne(const std::string& name, UiCall T::*call, M UiCall::*part) {
  FieldInfo f;
  f.name = name;
  f.ops = FieldTraits<M>::ops();
  f.address = [call, part](Component& c) -> void* { return &((static_cast<T&>(c).*call).*part); };
  typeOf<T>().ownFields.push_back(std::move(f));
}

template <class T>
void UiCall::describe(const char* prefix, UiCall T::*member) {
  const std::string p = prefix;
  describeOne<T>(p + "Target", member, &UiCall::target);
  describeOne<T>(p + "Component", member, &UiCall::component);
  describeOne<T>(p + "Method", member, &UiCall::method);
  describeOne<T>(p + "Int", member, &UiCall::intArg);
  describeOne<T>(p + "Float", member, &UiCall::floatArg);
  describeOne<T>(p + "Bool", member, &UiCall::boolArg);
  describeOne<T>(p + "String", member, &UiCall::stringArg);
}

}  // namespace quench
