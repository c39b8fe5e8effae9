#pragma once
// Describing a component type, once, beside its class:
//
//   QUENCH_COMPONENT(Door) {
//     type.field("speed", &Door::speed).range(0, 10).unit("m/s");
//     type.field("target", &Door::target);
//     type.method("Open", &Door::Open);
//   }
//
// A type derived from a described component names its base so the base's fields come first:
//   QUENCH_COMPONENT_BASE(BoxCollider, Collider) { ... }
#include <cxxabi.h>

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentPool.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace quench {

class GameObject;

std::string demangledName(const std::type_info& info);

template <class M, class = void>
struct FieldTraits;  // no description for this member type

template <class M>
void copyValue(void* dst, const void* src) {
  *static_cast<M*>(dst) = *static_cast<const M*>(src);
}

template <class M>
ValueOps plainOps(FieldKind kind) {
  ValueOps ops;
  ops.kind = kind;
  ops.copy = &copyValue<M>;
  return ops;
}

template <> struct FieldTraits<bool> { static ValueOps ops() { return plainOps<bool>(FieldKind::Bool); } };
template <> struct FieldTraits<int> { static ValueOps ops() { return plainOps<int>(FieldKind::Int); } };
template <> struct FieldTraits<float> { static ValueOps ops() { return plainOps<float>(FieldKind::Float); } };
template <> struct FieldTraits<std::string> { static ValueOps ops() { return plainOps<std::string>(FieldKind::String); } };
template <> struct FieldTraits<Vector2> { static ValueOps ops() { return plainOps<Vector2>(FieldKind::Vector2); } };
template <> struct FieldTraits<Vector3> { static ValueOps ops() { return plainOps<Vector3>(FieldKind::Vector3); } };
template <> struct FieldTraits<Quaternion> { static ValueOps ops() { return plainOps<Quaternion>(FieldKind::Euler); } };
template <> struct FieldTraits<Color> { static ValueOps ops() { return plainOps<Color>(FieldKind::Color); } };

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static_assert(sizeof(E) == sizeof(int), "described enums must be int-sized");
  static ValueOps ops() { return plainOps<E>(FieldKind::Enum); }
};

template <class T>
struct FieldTraits<Ref<T>> {
  static ValueOps ops() {
    ValueOps o = plainOps<Ref<T>>(std::is_same_v<T, GameObject> ? FieldKind::ObjectRef : FieldKind::ComponentRef);
    o.accepts = [](const Object* target) { return dynamic_cast<const T*>(target) != nullptr; };
    o.getRef = [](const void* v) -> Object* { return static_cast<const Ref<T>*>(v)->get(); };
    o.setRef = [](void* v, Object* target) { *static_cast<Ref<T>*>(v) = target ? dynamic_cast<T*>(target) : nullptr; };
    o.refTypeName = std::is_same_v<T, GameObject> ? "GameObject" : demangledName(typeid(T));
    o.acceptsType = [](const ComponentType& type) {
      if constexpr (std::is_same_v<T, GameObject>) {
        return false;
      } else {
        if (!type.throwNull) return false;
        try {
          type.throwNull();
        } catch (const T*) {
          return true;
        } catch (...) {
        }
        return false;
      }
    };
    return o;
  }
};

template <class T>
struct FieldTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static ValueOps ops() {
    ValueOps o = plainOps<std::shared_ptr<T>>(FieldKind::AssetRef);
    o.getAsset = [](const void* v) -> std::shared_ptr<Asset> { return *static_cast<const std::shared_ptr<T>*>(v); };
    o.setAsset = [](void* v, const std::shared_ptr<Asset>& a) {
      auto typed = std::dynamic_pointer_cast<T>(a);
      if (a && !typed) return false;
      *static_cast<std::shared_ptr<T>*>(v) = typed;
      return true;
    };
    o.assetType = typeid(T);
    o.acceptsAsset = [](const Asset& a) { return dynamic_cast<const T*>(&a) != nullptr; };
    o.refTypeName = demangledName(typeid(T));
    return o;
  }
};

template <class E>
struct FieldTraits<std::vector<E>> {
  static ValueOps ops() {
    ValueOps o = plainOps<std::vector<E>>(FieldKind::Array);
    o.element = std::make_shared<ValueOps>(FieldTraits<E>::ops());
    o.arraySize = [](const void* v) { return static_cast<const std::vector<E>*>(v)->size(); };
    o.arrayResize = [](void* v, size_t n) { static_cast<std::vector<E>*>(v)->resize(n); };
    o.arrayAt = [](void* v, size_t i) -> void* { return &(*static_cast<std::vector<E>*>(v))[i]; };
    return o;
  }
};

// Describing a plain struct, so components may hold it (and vectors of it) as fields. Beside
// the struct, in its header:
//   struct DoorStop { float at = 0; bool locked = false; };
//   void describeStruct(StructBuilder<DoorStop>& type);
// and in one source file:
//   void describeStruct(StructBuilder<DoorStop>& type) {
//     type.field("at", &DoorStop::at).unit("m");
//     type.field("locked", &DoorStop::locked);
//   }
// The struct must be default-constructible and copyable; members take the same kinds as
// component fields, described structs included.
template <class S>
concept DescribedStruct = std::is_class_v<S> && requires(StructBuilder<S>& builder) { describeStruct(builder); };

template <class S>
const StructType& structTypeOf();

template <class S>
struct FieldTraits<S, std::enable_if_t<DescribedStruct<S>>> {
  static ValueOps ops() {
    ValueOps o = plainOps<S>(FieldKind::Struct);
    o.structType = &structTypeOf<S>();
    o.reset = [](void* v) { *static_cast<S*>(v) = S{}; };
    o.refTypeName = demangledName(typeid(S));
    return o;
  }
};

// Chains hints onto a field just described.
class FieldHints {
 public:
  explicit FieldHints(FieldInfo& f) : f_(f) {}
  FieldHints& range(float lo, float hi) {
    f_.hasRange = true;
    f_.rangeMin = lo;
    f_.rangeMax = hi;
    return *this;
  }
  FieldHints& unit(std::string u) {
    f_.unit = std::move(u);
    return *this;
  }
  // Names of an enum field's values, in value order.
  FieldHints& names(std::vector<std::string> n) {
    f_.ops.enumNames = std::move(n);
    return *this;
  }

 private:
  FieldInfo& f_;
};

template <class S>
class StructBuilder {
 public:
  explicit StructBuilder(StructType& type) : type_(type) {}

  template <class M>
  FieldHints field(const char* name, M S::*member) {
    FieldInfo f;
    f.name = name;
    f.ops = FieldTraits<M>::ops();
    f.member = [member](void* value) -> void* { return &(static_cast<S*>(value)->*member); };
    type_.fields.push_back(std::move(f));
    return FieldHints(type_.fields.back());
  }

 private:
  StructType& type_;
};

template <class S>
const StructType& structTypeOf() {
  static const StructType type = [] {
    StructType t;
    t.name = demangledName(typeid(S));
    StructBuilder<S> builder(t);
    describeStruct(builder);
    return t;
  }();
  return type;
}

template <class T>
ComponentType& typeOf();

// A new component of type T, in its type's pool when it has one (see ComponentPool.h). Objects
// and the loader make every component through here.
template <class T, class... Args>
std::unique_ptr<T> makeComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  if constexpr (!ComponentPool::fits(sizeof(T), alignof(T))) {
    // Component's delete gives heap memory back with the plain, unaligned operator delete.
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "an over-aligned component must fit a pool");
    return std::make_unique<T>(std::forward<Args>(args)...);
  } else {
    void* slot = typeOf<T>().pool->allocate();
    T* c;
    try {
      c = ::new (slot) T(std::forward<Args>(args)...);
    } catch (...) {
      ComponentPool::release(slot);
      throw;
    }
    static_cast<Component*>(c)->pooled_ = true;
    return std::unique_ptr<T>(c);
  }
}

template <class T>
std::unique_ptr<Component> createComponent() {
  if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>) {
    return nullptr;
  } else {
    return makeComponent<T>();
  }
}

// The one description of T. Also used for types never registered by name (test behaviours),
// which then carry their C++ name and no fields.
template <class T>
ComponentType& typeOf() {
  static ComponentType type = [] {
    ComponentType t;
    t.name = demangledName(typeid(T));
    t.cppType = typeid(T);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) t.create = &createComponent<T>;
    // Never freed: components held in statics may be deleted at exit, after this description.
    if constexpr (!std::is_abstract_v<T> && ComponentPool::fits(sizeof(T), alignof(T)))
      t.pool = new ComponentPool(sizeof(T), alignof(T));
    t.callbacks = callbackMaskOf<T>();
    t.isBehaviour = std::is_base_of_v<Behaviour, T>;
    t.throwNull = [] { throw static_cast<T*>(nullptr); };
    return t;
  }();
  return type;
}

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}

  // `member` may belong to T or to a base class of T.
  template <class M, class Owner>
  FieldHints field(const char* name, M Owner::*member) {
    static_assert(std::is_base_of_v<Owner, T>);
    FieldInfo f;
    f.name = name;
    f.ops = FieldTraits<M>::ops();
    f.address = [member](Component& c) -> void* { return &(static_cast<Owner&>(static_cast<T&>(c)).*member); };
    type_.ownFields.push_back(std::move(f));
    return FieldHints(type_.ownFields.back());
  }

  // `fn` runs after the scene loader, the live editor or a script changed a described field
  // (see ComponentType::fieldChanged).
  template <class Owner>
  void onFieldChanged(void (Owner::*fn)(const FieldInfo& field)) {
    static_assert(std::is_base_of_v<Owner, T>);
    type_.fieldChanged = [fn](Component& c, const FieldInfo& f) { (static_cast<Owner&>(static_cast<T&>(c)).*fn)(f); };
  }

  template <class R, class Owner>
  void method(const char* name, R (Owner::*fn)()) {
    add(name, ArgKind::None, [fn](Component& c, const MethodArg&) { call(static_cast<T&>(c), fn); });
  }
  template <class R, class Owner>
  void method(const char* name, R (Owner::*fn)(int)) {
    add(name, ArgKind::Int, [fn](Component& c, const MethodArg& a) { call(static_cast<T&>(c), fn, std::get<int>(a)); });
  }
  template <class R, class Owner>
  void method(const char* name, R (Owner::*fn)(float)) {
    add(name, ArgKind::Float,
        [fn](Component& c, const MethodArg& a) { call(static_cast<T&>(c), fn, std::get<float>(a)); });
  }
  template <class R, class Owner>
  void method(const char* name, R (Owner::*fn)(bool)) {
    add(name, ArgKind::Bool, [fn](Component& c, const MethodArg& a) { call(static_cast<T&>(c), fn, std::get<bool>(a)); });
  }
  template <class R, class Owner>
  void method(const char* name, R (Owner::*fn)(const std::string&)) {
    add(name, ArgKind::String,
        [fn](Component& c, const MethodArg& a) { call(static_cast<T&>(c), fn, std::get<std::string>(a)); });
  }

 private:
  // A method returning a routine starts it on the behaviour, as a call by name would.
  template <class Fn, class... A>
  static void call(T& self, Fn fn, A&&... args) {
    if constexpr (std::is_same_v<decltype((self.*fn)(std::forward<A>(args)...)), Routine>) {
      self.startRoutine((self.*fn)(std::forward<A>(args)...));
    } else {
      (self.*fn)(std::forward<A>(args)...);
    }
  }

  void add(const char* name, ArgKind kind, std::function<void(Component&, const MethodArg&)> f) {
    type_.ownMethods.push_back(MethodInfo{name, kind, std::move(f)});
  }

  ComponentType& type_;
};

template <class T>
bool registerComponentType(const char* name, void (*describe)(TypeBuilder<T>&), const ComponentType* base = nullptr) {
  ComponentType& t = typeOf<T>();
  t.name = name;
  t.base = base;
  TypeBuilder<T> builder(t);
  describe(builder);
  TypeRegistry::add(t);
  return true;
}

}  // namespace quench

#define QUENCH_COMPONENT(Type)                                                          \
  static void quenchDescribe_##Type(::quench::TypeBuilder<Type>& type);                 \
  [[maybe_unused]] static const bool quenchRegistered_##Type =                          \
      ::quench::registerComponentType<Type>(#Type, &quenchDescribe_##Type);              \
  static void quenchDescribe_##Type([[maybe_unused]] ::quench::TypeBuilder<Type>& type)

#define QUENCH_COMPONENT_BASE(Type, Base)                                               \
  static void quenchDescribe_##Type(::quench::TypeBuilder<Type>& type);                 \
  [[maybe_unused]] static const bool quenchRegistered_##Type =                          \
      ::quench::registerComponentType<Type>(#Type, &quenchDescribe_##Type,               \
                                            &::quench::typeOf<Base>());                  \
  static void quenchDescribe_##Type([[maybe_unused]] ::quench::TypeBuilder<Type>& type)
