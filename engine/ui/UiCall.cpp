/*
 * Runs a method that is chosen by name in data. invoke() resolves the target object, then the
 * component type if one is named, then the first live component that describes the method, and
 * passes it the stored argument of the matching kind. A step that fails logs what to correct and
 * returns before anything is called.
 */
#include "engine/ui/UiCall.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"

namespace quench {

namespace {

std::string where(const Component& owner, std::string_view callName) {
  return owner.type().name + " " + owner.gameObject().path() + ": " + std::string(callName);
}

}  // namespace

void describeStruct(StructBuilder<UiCall>& type) {
  type.field("target", &UiCall::target);
  type.field("component", &UiCall::component);
  type.field("method", &UiCall::method);
  type.field("int", &UiCall::intArg);
  type.field("float", &UiCall::floatArg);
  type.field("bool", &UiCall::boolArg);
  type.field("string", &UiCall::stringArg);
}

void UiCall::invoke(const Component& owner, std::string_view callName) const {
  // An unset call returns silently, unlike the failures below, which are logged.
  if (!isSet()) return;
  GameObject* t = target.get();
  if (!t) {
    Log::error(where(owner, callName) + " calls " + method +
               " but its target object is not set or was destroyed; set " + std::string(callName) + ".target.");
    return;
  }
  const ComponentType* wanted = nullptr;
  if (!component.empty()) {
    wanted = TypeRegistry::find(component);
    if (!wanted) {
      Log::error(where(owner, callName) + " names component type \"" + component +
                 "\", which is not a described type; check the spelling in " + std::string(callName) + ".component.");
      return;
    }
  }
  Component* receiver = nullptr;
  const MethodInfo* m = nullptr;
  bool typeFound = false;
  for (const auto& c : t->components()) {
    // Skipped before typeFound is set, so a component on its way out is reported as absent.
    if (c->isBeingDestroyed()) continue;
    if (wanted && !c->type().isA(*wanted)) continue;
    typeFound = true;
    // A component of the right type without the method does not end the search, as a later one may
    // still describe it.
    if (const MethodInfo* found = c->type().findMethod(method)) {
      receiver = c.get();
      m = found;
      break;
    }
  }
  if (wanted && !typeFound) {
    Log::error(where(owner, callName) + " calls " + component + "." + method + ", but " + t->path() + " has no " +
               component + " component; add one or fix " + std::string(callName) + ".target.");
    return;
  }
  if (!m) {
    const std::string on = component.empty() ? "any component of " : component + " on ";
    Log::error(where(owner, callName) + " calls \"" + method + "\", but " + on + t->path() +
               " describes no such method; add it to the type's description or fix " + std::string(callName) + ".method.");
    return;
  }
  MethodArg arg;
  // The method's declared kind picks the field and the other stored arguments are ignored; None
  // passes the argument as constructed.
  switch (m->arg) {
    case ArgKind::None: break;
    case ArgKind::Int: arg = intArg; break;
    case ArgKind::Float: arg = floatArg; break;
    case ArgKind::Bool: arg = boolArg; break;
    case ArgKind::String: arg = stringArg; break;
  }
  m->invoke(*receiver, arg);
}

}  // namespace quench
