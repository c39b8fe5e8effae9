/*
 * Looks up and walks the run-time descriptions of component types, reaching values only through
 * each field's type-erased ValueOps. Look-ups by name start at a type and follow its base
 * pointers, while the registry maps names to descriptions it points to but does not own. Cloning
 * in World needs two steps in order: copyDescribedFields duplicates values, references included,
 * then remapReferences turns references to copied objects towards their copies.
 */
#include "engine/core/TypeInfo.h"

#include <algorithm>
#include <map>

#include "engine/core/Component.h"
#include "engine/core/TypeBuilder.h"

#include <cxxabi.h>
#include <cstdlib>

namespace quench {

std::string demangledName(const std::type_info& info) {
  int status = 0;
  // With a null buffer the result is malloc'ed, so it must go back through free, which also
  // accepts the null of a failed call.
  char* raw = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && raw) ? raw : info.name();
  std::free(raw);
  // Engine types read better without the namespace.
  if (name.rfind("quench::", 0) == 0) name = name.substr(8);
  return name;
}

const char* fieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool: return "bool";
    case FieldKind::Int: return "int";
    case FieldKind::Float: return "float";
    case FieldKind::String: return "string";
    case FieldKind::Vector2: return "vector2";
    case FieldKind::Vector3: return "vector3";
    case FieldKind::Euler: return "euler rotation";
    case FieldKind::Color: return "colour";
    case FieldKind::Enum: return "enum";
    case FieldKind::Array: return "array";
    case FieldKind::ObjectRef: return "object reference";
    case FieldKind::ComponentRef: return "component reference";
    case FieldKind::AssetRef: return "asset reference";
    case FieldKind::Struct: return "struct";
  }
  return "?";
}

std::vector<const FieldInfo*> ComponentType::fields() const {
  std::vector<const FieldInfo*> out;
  // The recursion puts the root type's fields first. The pointers lead into the ownFields vectors,
  // so adding a field later can invalidate them.
  if (base) out = base->fields();
  for (const FieldInfo& f : ownFields) out.push_back(&f);
  return out;
}

const FieldInfo* ComponentType::findField(std::string_view fieldName) const {
  // Own fields are searched before the base's, so a repeated name finds the most derived field,
  // though fields() lists both.
  for (const FieldInfo& f : ownFields)
    if (f.name == fieldName) return &f;
  return base ? base->findField(fieldName) : nullptr;
}

const MethodInfo* ComponentType::findMethod(std::string_view methodName) const {
  for (const MethodInfo& m : ownMethods)
    if (m.name == methodName) return &m;
  return base ? base->findMethod(methodName) : nullptr;
}

void ComponentType::notifyFieldChanged(Component& component, const FieldInfo& field) const {
  // Stops at the first handler found: a derived type's handler replaces its base's, which is not
  // called as well.
  for (const ComponentType* t = this; t; t = t->base)
    if (t->fieldChanged) {
      t->fieldChanged(component, field);
      return;
    }
}

const FieldInfo* StructType::findField(std::string_view fieldName) const {
  for (const FieldInfo& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

bool StructType::holdsReferences() const {
  for (const FieldInfo& f : fields)
    if (quench::holdsReferences(f.ops)) return true;
  return false;
}

// Decided from the description alone, without a value: an array of structs with one ObjectRef
// member gives true, an array of floats false.
bool holdsReferences(const ValueOps& ops) {
  switch (ops.kind) {
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: return true;
    case FieldKind::Array: return ops.element && holdsReferences(*ops.element);
    case FieldKind::Struct: return ops.structType && ops.structType->holdsReferences();
    default: return false;
  }
}

bool ComponentType::isA(const ComponentType& other) const {
  for (const ComponentType* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

namespace {
std::map<std::string, ComponentType*, std::less<>>& typesByName() {
  // Built on first use, so types can register during static initialisation whatever the file
  // order.
  static std::map<std::string, ComponentType*, std::less<>> types;
  return types;
}

void remapValue(const ValueOps& ops, void* value, const std::function<Object*(Object*)>& fn) {
  switch (ops.kind) {
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: {
      Object* old = ops.getRef(value);
      Object* now = fn(old);
      // A null result clears the reference, but a non-null one the field does not accept leaves
      // the old target in place.
      if (now != old && (!now || ops.accepts(now))) ops.setRef(value, now);
      break;
    }
    case FieldKind::Array:
      // Asked once per array, so long arrays of plain values are not walked.
      if (holdsReferences(*ops.element)) {
        size_t n = ops.arraySize(value);
        for (size_t i = 0; i < n; ++i) remapValue(*ops.element, ops.arrayAt(value, i), fn);
      }
      break;
    case FieldKind::Struct:
      for (const FieldInfo& m : ops.structType->fields)
        if (holdsReferences(m.ops)) remapValue(m.ops, m.member(value), fn);
      break;
    default:
      break;
  }
}
}  // namespace

// A later type with the same name replaces the earlier one.
void TypeRegistry::add(ComponentType& type) { typesByName()[type.name] = &type; }

const ComponentType* TypeRegistry::find(std::string_view name) {
  auto& types = typesByName();
  auto it = types.find(name);
  return it == types.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> TypeRegistry::all() {
  std::vector<const ComponentType*> out;
  for (auto& [name, type] : typesByName()) out.push_back(type);
  return out;
}

void copyDescribedFields(const ComponentType& type, Component& dst, const Component& src) {
  for (const FieldInfo* f : type.fields()) f->ops.copy(f->address(dst), f->addressOf(src));
}

// fn also sees null references, and returning its argument leaves the field untouched, as
// World::instantiate does for targets outside the copied tree.
void remapReferences(const ComponentType& type, Component& c, const std::function<Object*(Object*)>& fn) {
  for (const FieldInfo* f : type.fields()) remapValue(f->ops, f->address(c), fn);
}

}  // namespace quench
