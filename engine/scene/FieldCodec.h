#pragma once
// Field values to and from JSON, for every FieldKind, read from one description: scene and
// template files, the script's `set`, the state dump and the inspector all go through here.
//
//   bool, int, float, string    as themselves
//   vector2 / vector3           [x, y] / [x, y, z]
//   Euler rotation              [x, y, z] in degrees
//   colour                      [r, g, b], [r, g, b, a] or "#rrggbb" / "#rrggbbaa"
//   enum                        the value's name
//   array                       a JSON array of the element kind
//   object reference            an object path "/Canvas/InfoDialog", or null
//   component reference         {"object": "/path", "type": "TypeName"}, or a plain path meaning
//                               the first component on that object that fits the field, or null
//   asset reference             an asset path "textures/checker.json", or null
//   described struct            an object of its members by name {"name": "Walk", "speed": 2};
//                               members left out take the struct's defaults
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonReader.h"
#include "engine/core/TypeInfo.h"
#include "engine/scene/FieldValue.h"

namespace quench {

class AssetDatabase;
struct StaticField;
struct StaticsType;
class Component;
class Object;
class World;

class FieldCodec {
 public:
  // Turns a reference into its target (nullptr for none).
  using Resolver = std::function<Object*(const RefValue& ref, const ValueOps& ops)>;

  // Reads `where` as a value of `ops`'s kind. `label` names the field in messages
  // ("DemoCounter.step"). Asset references are loaded through `assets`. Reference paths are
  // only read here; whoever stores the value resolves them. Throws DataError.
  static FieldValue parse(const ValueOps& ops, const JsonReader& where, const std::string& label,
                          AssetDatabase* assets, const FieldInfo* hints = nullptr);
  // Stores `value` (parsed for the same ops) into the C++ value at `dst`.
  static void store(const ValueOps& ops, const FieldValue& value, void* dst, const Resolver& resolve);
  // The C++ value at `src` as JSON; references as paths of the objects they point at now.
  static nlohmann::json write(const ValueOps& ops, const void* src);
  // Every described field of `component`, by name.
  static nlohmann::json writeFields(const Component& component);

  // Parses `value` and stores it into `field` of `component`, references found by path in the
  // component's world. For scripts and the inspector. Throws DataError.
  static void assign(const FieldInfo& field, Component& component, const JsonReader& value, AssetDatabase* assets);
  // The same for a field of a holder of static state, which holds plain values only.
  static void assignStatic(const StaticsType& holder, const StaticField& field, const JsonReader& value,
                           AssetDatabase* assets);
  // Finds a reference's target in `world` by path; nullptr with `error` set when there is none.
  static Object* resolveInWorld(const World& world, const RefValue& ref, const ValueOps& ops, std::string& error);

  // What a value of this kind looks like, for messages: "a number", "[x, y, z]", ...
  static std::string expected(const ValueOps& ops);
  // Whether a component of `type` may be stored in a reference of `ops`.
  static bool fits(const ValueOps& ops, const ComponentType& type);
  // A C++ type name without its namespaces ("(anonymous namespace)::Door" -> "Door"), as
  // messages name types.
  static std::string shortName(const std::string& cppName);
  // The described type called `name`, or the transform's.
  static const ComponentType* findType(std::string_view name);
};

}  // namespace quench
