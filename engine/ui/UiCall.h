#pragma once
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace quench {

// An operation a control calls when used, set in the scene: a described method of a
// component on a target object, with the argument of the kind the method takes (the int,
// float, bool or string below; none for a method without one).
//
// In a scene file a call is one field of its control, an object:
//   "onClick": {"target": "/Canvas", "component": "UIScript", "method": "BtnOk"}
// with "component" empty or left out for the first component that describes the method, and
// "int", "float", "bool" or "string" for the argument.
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
};
void describeStruct(StructBuilder<UiCall>& type);

}  // namespace quench
