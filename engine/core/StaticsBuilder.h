#pragma once
// Describing a holder of static state, once, beside its definition:
//
//   QUENCH_STATICS(GameConstants) {
//     statics.field("currentLevel", &GameConstants::currentLevel).range(1, 10);
//     statics.field("isGameOver", &GameConstants::isGameOver);
//   }
//
// Fields are listed in declaration order. The value a field holds when it is described is the
// value a new run starts with. Statics hold plain values only: a reference to a scene object
// or an asset would outlive the scene it points into.
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/StaticsInfo.h"
#include "engine/core/TypeBuilder.h"

namespace quench {

template <class M>
struct HoldsReference : std::false_type {};
template <class T>
struct HoldsReference<Ref<T>> : std::true_type {};
template <class T>
struct HoldsReference<std::shared_ptr<T>> : std::true_type {};
template <class E>
struct HoldsReference<std::vector<E>> : HoldsReference<E> {};

class StaticsBuilder {
 public:
  explicit StaticsBuilder(StaticsType& type) : type_(type) {}

  template <class M>
  FieldHints field(const char* name, M* address) {
    static_assert(!HoldsReference<M>::value, "statics hold plain values, not references");
    StaticField f;
    f.info.name = name;
    f.info.ops = FieldTraits<M>::ops();
    // A described struct may hide a reference where the type test above cannot see it.
    if (holdsReferences(f.info.ops))
      throw std::logic_error(type_.name + "." + name + ": statics hold plain values, not references");
    f.address = address;
    f.reset = [address, initial = *address] { *address = initial; };
    type_.fields.push_back(std::move(f));
    return FieldHints(type_.fields.back().info);
  }

 private:
  StaticsType& type_;
};

inline bool registerStaticsType(const char* name, void (*describe)(StaticsBuilder&)) {
  auto* type = new StaticsType;  // lives as long as the statics it describes
  type->name = name;
  StaticsBuilder builder(*type);
  describe(builder);
  StaticsRegistry::add(*type);
  return true;
}

}  // namespace quench

#define QUENCH_STATICS(Holder)                                                           \
  static void quenchDescribeStatics_##Holder(::quench::StaticsBuilder& statics);         \
  [[maybe_unused]] static const bool quenchStaticsRegistered_##Holder =                  \
      ::quench::registerStaticsType(#Holder, &quenchDescribeStatics_##Holder);            \
  static void quenchDescribeStatics_##Holder([[maybe_unused]] ::quench::StaticsBuilder& statics)
