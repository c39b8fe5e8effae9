/*
 * Converts field values between JSON and C++ memory, driven by a ValueOps that gives the kind of
 * value and the callbacks for its concrete type. Reading has two stages: parse checks the JSON and
 * builds a FieldValue, loading assets but leaving references as paths, and store then writes that
 * value to its destination, asking a resolver for the target of a reference. assign and
 * assignStatic join the two stages for a live component and for static state, and write goes from
 * memory back to JSON. store picks the variant alternative by kind, so its value must have been
 * parsed with the same ops.
 */
#include "engine/scene/FieldCodec.h"

#include <cmath>
#include <cstring>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticsInfo.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace quench {

namespace {

// Joins names for messages: "Idle" and "Walk" become "Idle, Walk", and an empty list gives an
// empty string.
std::string names(const std::vector<std::string>& list) {
  std::string out;
  for (auto& n : list) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// Euler angles as written in dumps: a thousandth of a degree is below anything a player sees,
// and it keeps 89.99999 from reading as a different angle than 90.
nlohmann::json degrees(float v) {
  float r = std::round(v * 1000.0f) / 1000.0f;
  // Rounding can reach a full turn: 359.9997 becomes 360 and is written as 0.
  if (r >= 360.0f) r -= 360.0f;
  // Rounding -0.0004 gives negative zero, which compares equal to 0 and is replaced by the
  // positive one.
  if (r == 0.0f) r = 0.0f;  // no "-0"
  return JsonReader::number(r);
}

// Reads the two written forms of a reference, a plain path or an object naming path and type. Only
// the form is checked, not whether the object exists; node and slot keep their -1. The caller has
// already dealt with null.
RefValue parseRef(const ValueOps& ops, const JsonReader& where) {
  auto checkPath = [](const JsonReader& p) {
    std::string path = p.asString();
    // A path needs a leading slash and non-empty names between slashes, so "/", "Canvas",
    // "/Canvas/" and "/Canvas//Text" are all refused.
    if (path.size() < 2 || path.front() != '/' || path.back() == '/' || path.find("//") != std::string::npos)
      p.fail("expected an object path from the root, such as \"/Canvas/InfoDialog\", got " + JsonReader::describe(p.value()));
    return path;
  };
  RefValue ref;
  if (where.value().is_string()) {
    // typeName stays empty here, which later means the first component on the object that fits the
    // field.
    ref.path = checkPath(where);
    return ref;
  }
  if (ops.kind == FieldKind::ComponentRef && where.isObject()) {
    where.allowOnly({"object", "type"}, "a component reference");
    ref.path = checkPath(where.at("object"));
    const JsonReader typeKey = where.at("type");
    ref.typeName = typeKey.asString();
    const ComponentType* type = FieldCodec::findType(ref.typeName);
    if (!type) typeKey.fail("unknown component type \"" + ref.typeName + "\"");
    // Checked while the position in the JSON is still known, so the message points at the "type"
    // key. Without this the mismatch would show only when the reference is resolved.
    if (!FieldCodec::fits(ops, *type))
      typeKey.fail("a " + ref.typeName + " does not fit this field, which holds a " + FieldCodec::shortName(ops.refTypeName));
    return ref;
  }
  where.fail("expected " + FieldCodec::expected(ops) + ", got " + JsonReader::describe(where.value()));
}

// Turns JSON into a checked FieldValue, calling itself for array elements and struct members. A
// mismatch throws through fail, so a returned value matches the kind of ops. hints is the
// described field, if there is one, and is used here only for the range of a number.
FieldValue parseValue(const ValueOps& ops, const JsonReader& where, AssetDatabase* assets, const FieldInfo* hints) {
  FieldValue v;
  switch (ops.kind) {
    case FieldKind::Bool: v.value = where.asBool(); break;
    case FieldKind::Int: {
      const int i = where.asInt();
      // Both ends of the range are allowed: with a range of 1 to 5, the values 1 and 5 pass and 6
      // fails.
      if (hints && hints->hasRange && (static_cast<float>(i) < hints->rangeMin || static_cast<float>(i) > hints->rangeMax))
        where.fail("expected a whole number from " + JsonReader::number(hints->rangeMin).dump() + " to " +
                   JsonReader::number(hints->rangeMax).dump() + ", got " + JsonReader::describe(where.value()));
      v.value = i;
      break;
    }
    case FieldKind::Float: {
      const float f = where.asFloat();
      if (hints && hints->hasRange && (f < hints->rangeMin || f > hints->rangeMax))
        where.fail("expected a number from " + JsonReader::number(hints->rangeMin).dump() + " to " +
                   JsonReader::number(hints->rangeMax).dump() + ", got " + JsonReader::describe(where.value()));
      v.value = f;
      break;
    }
    case FieldKind::String: v.value = where.asString(); break;
    case FieldKind::Vector2: v.value = where.asVector2(); break;
    case FieldKind::Vector3: v.value = where.asVector3(); break;
    case FieldKind::Euler: {
      if (!where.isArray() || where.size() != 3)
        where.fail("expected Euler angles [x, y, z] in degrees, got " + JsonReader::describe(where.value()));
      // The angles become a quaternion at this point, so store copies a rotation and needs no
      // conversion.
      v.value = Quaternion::euler(where.asVector3());
      break;
    }
    case FieldKind::Color: v.value = where.asColor(); break;
    case FieldKind::Enum: {
      // An enum described without names is read as a plain whole number; one with names accepts
      // only those names.
      if (ops.enumNames.empty()) {
        v.value = where.asInt();
        break;
      }
      if (!where.value().is_string())
        where.fail("expected one of " + names(ops.enumNames) + ", got " + JsonReader::describe(where.value()));
      const std::string& name = where.value().get_ref<const std::string&>();
      for (size_t i = 0; i < ops.enumNames.size(); ++i)
        if (ops.enumNames[i] == name) {
          // The position in enumNames is the stored value: with names Idle, Walk, Run, the text
          // "Walk" gives 1. write relies on the same numbering.
          v.value = static_cast<int>(i);
          return v;
        }
      where.fail("expected one of " + names(ops.enumNames) + ", got " + JsonReader::describe(where.value()));
    }
    case FieldKind::Array: {
      where.expectArray("an array of " + FieldCodec::expected(*ops.element));
      FieldValue::Array elements;
      elements.reserve(where.size());
      // Elements are parsed without hints, since those describe the field as a whole.
      for (size_t i = 0; i < where.size(); ++i) elements.push_back(parseValue(*ops.element, where.at(i), assets, nullptr));
      v.value = std::move(elements);
      break;
    }
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
      // Null leaves the variant at monostate, which store turns into a null reference and the
      // check in assign passes over.
      if (where.isNull()) break;
      v.value = parseRef(ops, where);
      break;
    case FieldKind::Struct: {
      const StructType& type = *ops.structType;
      if (!where.isObject())
        where.fail("expected " + FieldCodec::expected(ops) + ", got " + JsonReader::describe(where.value()));
      StructValue s;
      // members and given run parallel to the struct's described fields, whatever order the JSON
      // uses. A member left out keeps given false, so store can tell it from one that was set.
      s.members.resize(type.fields.size());
      s.given.resize(type.fields.size(), false);
      for (auto it = where.value().begin(); it != where.value().end(); ++it) {
        const JsonReader member = where.at(it.key());
        size_t i = 0;
        while (i < type.fields.size() && type.fields[i].name != it.key()) ++i;
        // An unknown key is an error rather than being skipped, so a misspelled member cannot
        // silently leave its default in place.
        if (i == type.fields.size()) {
          std::vector<std::string> known;
          for (const FieldInfo& f : type.fields) known.push_back(f.name);
          member.fail(FieldCodec::shortName(type.name) + " has no member \"" + it.key() + "\"; its members are " + names(known));
        }
        // A member brings its own FieldInfo as hints, so its range is enforced inside structs and
        // inside arrays of structs.
        s.members[i] = parseValue(type.fields[i].ops, member, assets, &type.fields[i]);
        s.given[i] = true;
      }
      v.value = std::move(s);
      break;
    }
    case FieldKind::AssetRef: {
      if (where.isNull()) break;
      if (!where.value().is_string())
        where.fail("expected an asset path such as \"textures/checker.json\", or null, got " +
                   JsonReader::describe(where.value()));
      // An asset path needs a database to load from, while null was accepted above without one.
      if (!assets) where.fail("asset references cannot be read here (no asset database)");
      const std::string path = where.asString();
      std::shared_ptr<Asset> asset;
      try {
        asset = assets->load(path);
      } catch (const DataError& e) {
        // Adds the place that asked for the asset to the error, while the error still names the
        // file where loading failed.
        throw e.neededBy(where.file(), where.pointer());
      }
      // The kind of an asset is known only once it is loaded, so the fit is tested on the loaded
      // object. Without an acceptsAsset callback nothing fits.
      if (!ops.acceptsAsset || !ops.acceptsAsset(*asset))
        where.fail("\"" + path + "\" is a " + FieldCodec::shortName(demangledName(typeid(*asset))) + " asset where a " +
                   FieldCodec::shortName(ops.refTypeName) + " is expected");
      v.value = std::move(asset);
      break;
    }
  }
  return v;
}

}  // namespace

std::string FieldCodec::shortName(const std::string& cppName) {
  // Only a "::" outside angle brackets moves the cut, so "quench::List<quench::Door>" becomes
  // "List<quench::Door>" and not "Door>".
  int depth = 0;
  size_t cut = 0;
  for (size_t i = 0; i + 1 < cppName.size(); ++i) {
    if (cppName[i] == '<') ++depth;
    if (cppName[i] == '>') --depth;
    if (depth == 0 && cppName[i] == ':' && cppName[i + 1] == ':') cut = i + 2;
  }
  return cppName.substr(cut);
}

const ComponentType* FieldCodec::findType(std::string_view name) {
  // The transform is answered here, ahead of the registry lookup, so that data can name it like
  // other component types.
  if (name == "Transform") return &typeOf<Transform>();
  return TypeRegistry::find(name);
}

// False for kinds other than component references, and also when ops has no acceptsType callback.
bool FieldCodec::fits(const ValueOps& ops, const ComponentType& type) {
  return ops.kind == FieldKind::ComponentRef && ops.acceptsType && ops.acceptsType(type);
}

// Describes one level only: an array does not name its element kind here, and a struct lists its
// member names without their kinds. parseValue adds the element's own description for arrays.
std::string FieldCodec::expected(const ValueOps& ops) {
  switch (ops.kind) {
    case FieldKind::Bool: return "true or false";
    case FieldKind::Int: return "a whole number";
    case FieldKind::Float: return "a number";
    case FieldKind::String: return "a string";
    case FieldKind::Vector2: return "[x, y]";
    case FieldKind::Vector3: return "[x, y, z]";
    case FieldKind::Euler: return "Euler angles [x, y, z] in degrees";
    case FieldKind::Color: return "a colour";
    case FieldKind::Enum: return ops.enumNames.empty() ? "a whole number" : "one of " + names(ops.enumNames);
    case FieldKind::Array: return "an array";
    case FieldKind::ObjectRef: return "an object path such as \"/Canvas/InfoDialog\", or null";
    case FieldKind::ComponentRef:
      return "an object path, or {\"object\": path, \"type\": \"" + shortName(ops.refTypeName) + "\"}, or null";
    case FieldKind::AssetRef: return "an asset path, or null";
    case FieldKind::Struct: {
      std::vector<std::string> members;
      for (const FieldInfo& f : ops.structType->fields) members.push_back(f.name);
      return "an object with any of " + names(members);
    }
  }
  return "a value";
}

FieldValue FieldCodec::parse(const ValueOps& ops, const JsonReader& where, const std::string& label, AssetDatabase* assets,
                             const FieldInfo* hints) {
  try {
    return parseValue(ops, where, assets, hints);
  } catch (const DataError& e) {
    // Errors from inside a referenced asset keep their own file; ours get the field's name.
    if (e.file() != where.file() || !e.trail().empty()) throw;
    // Builds the kind shown in brackets after the label, so the message reads as label, kind,
    // problem. Structs are shown by their type name, since the general kind would not say which
    // struct is meant.
    std::string kind = fieldKindName(ops.kind);
    if (ops.kind == FieldKind::Array) kind = std::string("array of ") + fieldKindName(ops.element->kind);
    if (ops.kind == FieldKind::Struct) kind = shortName(ops.refTypeName);
    if (ops.kind == FieldKind::Array && ops.element->kind == FieldKind::Struct)
      kind = "array of " + shortName(ops.element->refTypeName);
    throw DataError(e.file(), e.pointer(), label + " (" + kind + "): " + e.problem());
  }
}

// Writes a parsed value over the C++ object at dst, which must already exist and have the type ops
// describes. A value holding another alternative than the kind expects makes std::get throw.
void FieldCodec::store(const ValueOps& ops, const FieldValue& value, void* dst, const Resolver& resolve) {
  const auto& v = value.value;
  switch (ops.kind) {
    case FieldKind::Bool: *static_cast<bool*>(dst) = std::get<bool>(v); break;
    case FieldKind::Int: *static_cast<int*>(dst) = std::get<int>(v); break;
    case FieldKind::Float: *static_cast<float*>(dst) = std::get<float>(v); break;
    case FieldKind::String: *static_cast<std::string*>(dst) = std::get<std::string>(v); break;
    case FieldKind::Vector2: *static_cast<Vector2*>(dst) = std::get<Vector2>(v); break;
    case FieldKind::Vector3: *static_cast<Vector3*>(dst) = std::get<Vector3>(v); break;
    case FieldKind::Euler: *static_cast<Quaternion*>(dst) = std::get<Quaternion>(v); break;
    case FieldKind::Color: *static_cast<Color*>(dst) = std::get<Color>(v); break;
    case FieldKind::Enum: {
      // Described enums are int-sized (checked where they are described).
      const int i = std::get<int>(v);
      std::memcpy(dst, &i, sizeof i);
      break;
    }
    case FieldKind::Array: {
      const auto& elements = std::get<FieldValue::Array>(v);
      // The array takes the size of the data before its elements are filled, so old elements
      // beyond that size go and the addresses from arrayAt refer to the resized array.
      ops.arrayResize(dst, elements.size());
      for (size_t i = 0; i < elements.size(); ++i) store(*ops.element, elements[i], ops.arrayAt(dst, i), resolve);
      break;
    }
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: {
      Object* target = nullptr;
      if (const auto* ref = std::get_if<RefValue>(&v)) target = resolve(*ref, ops);
      // The resolver's answer is tested once more against the field's type, because setRef
      // receives a plain Object. A target that does not fit is stored as null.
      ops.setRef(dst, target && ops.accepts(target) ? target : nullptr);
      break;
    }
    case FieldKind::AssetRef: {
      const auto* asset = std::get_if<std::shared_ptr<Asset>>(&v);
      ops.setAsset(dst, asset ? *asset : nullptr);
      break;
    }
    case FieldKind::Struct: {
      const auto& s = std::get<StructValue>(v);
      // Resetting first makes the result depend on the data alone: if speed was 5 and the data
      // gives only a name, speed returns to its default instead of staying 5.
      ops.reset(dst);
      const auto& members = ops.structType->fields;
      for (size_t i = 0; i < members.size(); ++i)
        if (s.given[i]) store(members[i].ops, s.members[i], members[i].member(dst), resolve);
      break;
    }
  }
}

nlohmann::json FieldCodec::write(const ValueOps& ops, const void* src) {
  switch (ops.kind) {
    case FieldKind::Bool: return *static_cast<const bool*>(src);
    case FieldKind::Int: return *static_cast<const int*>(src);
    case FieldKind::Float: return JsonReader::number(*static_cast<const float*>(src));
    case FieldKind::String: return *static_cast<const std::string*>(src);
    case FieldKind::Vector2: {
      auto p = *static_cast<const Vector2*>(src);
      return {JsonReader::number(p.x), JsonReader::number(p.y)};
    }
    case FieldKind::Vector3: {
      auto p = *static_cast<const Vector3*>(src);
      return {JsonReader::number(p.x), JsonReader::number(p.y), JsonReader::number(p.z)};
    }
    case FieldKind::Euler: {
      Vector3 e = static_cast<const Quaternion*>(src)->eulerAngles();
      return {degrees(e.x), degrees(e.y), degrees(e.z)};
    }
    case FieldKind::Color: {
      auto c = *static_cast<const Color*>(src);
      return {JsonReader::number(c.r), JsonReader::number(c.g), JsonReader::number(c.b), JsonReader::number(c.a)};
    }
    case FieldKind::Enum: {
      int i = 0;
      std::memcpy(&i, src, sizeof i);
      // A number without a name, such as 7 in an enum with three names, is written as the number
      // itself.
      if (i >= 0 && static_cast<size_t>(i) < ops.enumNames.size()) return ops.enumNames[static_cast<size_t>(i)];
      return i;
    }
    case FieldKind::Array: {
      nlohmann::json out = nlohmann::json::array();
      // arrayAt takes a mutable pointer, so the const is cast away; the elements are only read.
      void* vec = const_cast<void*>(src);
      const size_t n = ops.arraySize(src);
      for (size_t i = 0; i < n; ++i) out.push_back(write(*ops.element, ops.arrayAt(vec, i)));
      return out;
    }
    case FieldKind::ObjectRef: {
      const Object* o = ops.getRef(src);
      const auto* go = dynamic_cast<const GameObject*>(o);
      return go ? nlohmann::json(go->path()) : nlohmann::json(nullptr);
    }
    case FieldKind::ComponentRef: {
      const auto* c = dynamic_cast<const Component*>(ops.getRef(src));
      if (!c) return nullptr;
      // The type is written beside the path because an object can hold several components that
      // fit, and a plain path would lead back to the first of them.
      return {{"object", c->gameObject().path()}, {"type", c->type().name}};
    }
    case FieldKind::AssetRef: {
      auto a = ops.getAsset(src);
      return a ? nlohmann::json(a->assetPath()) : nlohmann::json(nullptr);
    }
    case FieldKind::Struct: {
      nlohmann::json out = nlohmann::json::object();
      void* value = const_cast<void*>(src);
      // Writes each described member, including those still at their defaults, so the output can
      // hold more keys than the data it was read from.
      for (const FieldInfo& m : ops.structType->fields) out[m.name] = write(m.ops, m.member(value));
      return out;
    }
  }
  return nullptr;
}

nlohmann::json FieldCodec::writeFields(const Component& component) {
  nlohmann::json out = nlohmann::json::object();
  for (const FieldInfo* f : component.type().fields()) out[f->name] = write(f->ops, f->addressOf(component));
  return out;
}

// error is set only on failure. An object reference is done once the path is found; a component
// reference then takes the first match in the object's component order.
Object* FieldCodec::resolveInWorld(const World& world, const RefValue& ref, const ValueOps& ops, std::string& error) {
  GameObject* go = world.findByPath(ref.path);
  if (!go) {
    error = "no object at the path \"" + ref.path + "\"";
    return nullptr;
  }
  if (ops.kind == FieldKind::ObjectRef) return go;
  const ComponentType* named = ref.typeName.empty() ? nullptr : findType(ref.typeName);
  for (auto& c : go->components()) {
    // A component on its way out still sits in the list, and a reference to it would soon point at
    // nothing.
    if (c->isBeingDestroyed()) continue;
    // With a named type the component must be of that type or derived from it and must also fit
    // the field; without one, fitting the field is enough.
    if (named ? c->type().isA(*named) && ops.accepts(c.get()) : ops.accepts(c.get())) return c.get();
  }
  error = "the object \"" + ref.path + "\" has no " + (named ? ref.typeName : shortName(ops.refTypeName));
  return nullptr;
}

// Works in the order parse, check, store, notify. A failure in the first two throws before the
// field is touched, and the component hears of the change once the new value is in place.
void FieldCodec::assign(const FieldInfo& field, Component& component, const JsonReader& value, AssetDatabase* assets) {
  const FieldValue parsed = parse(field.ops, value, component.type().name + "." + field.name, assets, &field);
  const World& world = component.world();
  // Every reference must land, or nothing changes.
  std::string error;
  // Walks arrays and structs to reach nested references. For the array ["/A", "/Missing"] the
  // second path throws here, before store would have resized the field.
  std::function<void(const ValueOps&, const FieldValue&)> check = [&](const ValueOps& ops, const FieldValue& v) {
    if (const auto* ref = std::get_if<RefValue>(&v.value)) {
      if (!resolveInWorld(world, *ref, ops, error)) value.fail(component.type().name + "." + field.name + ": " + error);
    } else if (const auto* arr = std::get_if<FieldValue::Array>(&v.value)) {
      for (auto& e : *arr) check(*ops.element, e);
    } else if (const auto* s = std::get_if<StructValue>(&v.value)) {
      for (size_t i = 0; i < s->members.size(); ++i)
        if (s->given[i]) check(ops.structType->fields[i].ops, s->members[i]);
    }
  };
  check(field.ops, parsed);
  // The paths were all found a moment ago by check, so this second lookup has no error to report.
  store(field.ops, parsed, field.address(component), [&](const RefValue& ref, const ValueOps& ops) {
    std::string ignored;
    return resolveInWorld(world, ref, ops, ignored);
  });
  component.type().notifyFieldChanged(component, field);
}

// There is no world to search from static state, so the resolver answers null for any reference.
void FieldCodec::assignStatic(const StaticsType& holder, const StaticField& field, const JsonReader& value,
                              AssetDatabase* assets) {
  const FieldValue parsed = parse(field.info.ops, value, holder.name + "." + field.info.name, assets, &field.info);
  store(field.info.ops, parsed, field.address, [](const RefValue&, const ValueOps&) -> Object* { return nullptr; });
}

}  // namespace quench
