#pragma once
// Run-time descriptions of component types: their fields (for scene files, copies, the state
// dump and the inspector) and the operations that may be called by name (UI bindings, scripts,
// delayed calls). Built once per type by `TypeBuilder` (see TypeBuilder.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/MethodArg.h"

namespace quench {

class Component;
class ComponentPool;
class Object;
class Asset;
struct ComponentType;
struct StructType;
template <class S>
class StructBuilder;

enum class FieldKind {
  Bool,
  Int,
  Float,
  String,
  Vector2,
  Vector3,
  Euler,  ///< a Quaternion member, written as Euler angles in degrees
  Color,
  Enum,   ///< an int-sized enum, written by name
  Array,  ///< std::vector of one of the other kinds
  ObjectRef,     ///< Ref<GameObject>
  ComponentRef,  ///< Ref<SomeComponent>
  AssetRef,      ///< AssetRef<SomeAsset>, written as an asset path
  Struct,        ///< a described plain struct, written as an object of its fields
};

const char* fieldKindName(FieldKind kind);

// How to reach and handle the values of one kind, type-erased. Array fields have one of these
// for the vector and one for its elements.
struct ValueOps {
  FieldKind kind = FieldKind::Int;
  // Copies the value at src over the value at dst (both of this kind's C++ type).
  void (*copy)(void* dst, const void* src) = nullptr;
  // Enum names, index = value.
  std::vector<std::string> enumNames;
  // References: whether an object may be stored here, read and write through Object*.
  bool (*accepts)(const Object* target) = nullptr;
  Object* (*getRef)(const void* value) = nullptr;
  void (*setRef)(void* value, Object* target) = nullptr;
  std::string refTypeName;  ///< the referenced component or asset type, for messages
  // Component references: whether a component of `type` may be stored here, decided from the
  // type alone, so scene files can be checked before any object exists.
  bool (*acceptsType)(const ComponentType& type) = nullptr;
  // Assets: read and write through the shared base.
  std::shared_ptr<Asset> (*getAsset)(const void* value) = nullptr;
  bool (*setAsset)(void* value, const std::shared_ptr<Asset>& asset) = nullptr;
  std::type_index assetType = typeid(void);
  bool (*acceptsAsset)(const Asset& asset) = nullptr;  ///< whether `asset` fits this field
  // Arrays: the element's ops and vector access.
  std::shared_ptr<ValueOps> element;
  size_t (*arraySize)(const void* vec) = nullptr;
  void (*arrayResize)(void* vec, size_t n) = nullptr;
  void* (*arrayAt)(void* vec, size_t i) = nullptr;
  // Structs: the description, and how to make a value default again (a struct written in data
  // is the whole value: members it leaves out take their defaults).
  const StructType* structType = nullptr;
  void (*reset)(void* value) = nullptr;
};

struct FieldInfo {
  std::string name;
  ValueOps ops;
  // Address of this field inside a component of the owning type.
  std::function<void*(Component&)> address;
  const void* addressOf(const Component& owner) const { return address(const_cast<Component&>(owner)); }
  // For a member of a described struct instead: its address inside a value of the struct.
  std::function<void*(void*)> member;
  // Hints for the inspector and for validation of scene data.
  bool hasRange = false;
  float rangeMin = 0, rangeMax = 0;
  std::string unit;
};

// A plain struct described for data (scene files, copies, the dump, the inspector, `set`),
// made by `describeStruct` beside the struct (see TypeBuilder.h).
struct StructType {
  std::string name;
  std::vector<FieldInfo> fields;  ///< each with `member` set, in the order described

  const FieldInfo* findField(std::string_view fieldName) const;
  // Whether a value of this struct holds scene references anywhere inside.
  bool holdsReferences() const;
};

// Whether values of `ops` hold references to scene objects (directly, in arrays or in structs).
bool holdsReferences(const ValueOps& ops);

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  // Calls the operation; `arg` has already been converted to `arg` kind.
  std::function<void(Component&, const MethodArg&)> invoke;
};

struct ComponentType {
  std::string name;
  std::type_index cppType = typeid(void);
  const ComponentType* base = nullptr;  ///< described base type whose fields come first
  std::unique_ptr<Component> (*create)() = nullptr;  ///< null for abstract types
  ComponentPool* pool = nullptr;  ///< where makeComponent puts this type's objects; null: the heap
  uint32_t callbacks = 0;                            ///< CallbackMask bits, for behaviours
  bool isBehaviour = false;                          ///< derives from Behaviour (has an enabled flag)
  // Throws a null pointer of the described C++ type. A handler for a pointer to a base class
  // catches it, which tells whether this type derives from that one without an instance.
  void (*throwNull)() = nullptr;
  std::vector<FieldInfo> ownFields;
  std::vector<MethodInfo> ownMethods;
  // Called after the scene loader, the live editor or a script changed a described field of
  // a component of this type, so it can re-derive what it builds from its fields.
  std::function<void(Component&, const FieldInfo&)> fieldChanged;

  // Fields and methods including the base types', base first.
  std::vector<const FieldInfo*> fields() const;
  const FieldInfo* findField(std::string_view fieldName) const;
  const MethodInfo* findMethod(std::string_view methodName) const;
  bool isA(const ComponentType& other) const;
  // Runs the nearest `fieldChanged` of this type or its described bases, if any.
  void notifyFieldChanged(Component& component, const FieldInfo& field) const;

  // What a dynamic_cast of a component of this type to `target`'s C++ type came to, once one
  // has been made: every component of one type has the same C++ type, so the first answer
  // holds for all of them, and a search through an object's components need not cast again.
  // -1 not asked yet, 0 not a `target`, 1 one. Main thread only, like the objects themselves.
  int knownCastTo(const ComponentType& target) const {
    for (const auto& [t, yes] : castsTo_)
      if (t == &target) return yes ? 1 : 0;
    return -1;
  }
  void learnCastTo(const ComponentType& target, bool yes) const { castsTo_.emplace_back(&target, yes); }

 private:
  mutable std::vector<std::pair<const ComponentType*, bool>> castsTo_;
};

// Every described component type by name, for scene files and scripts.
class TypeRegistry {
 public:
  static void add(ComponentType& type);
  static const ComponentType* find(std::string_view name);
  static std::vector<const ComponentType*> all();
};

// Copies every described field of `src` onto `dst` (same type).
void copyDescribedFields(const ComponentType& type, Component& dst, const Component& src);
// Calls `fn` for every reference stored in the described fields of `c` (also inside arrays),
// letting it replace the target: fn receives the current target (maybe null) and returns the
// new one.
void remapReferences(const ComponentType& type, Component& c, const std::function<Object*(Object*)>& fn);

}  // namespace quench
