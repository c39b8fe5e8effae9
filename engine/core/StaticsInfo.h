#pragma once
// Run-time descriptions of the game's static state: holders of process-wide fields that live
// for the whole run and survive every scene load (the mission state is one). One description
// per holder, beside its definition, serves the state dump's "statics", the script's `set`,
// the live editor, and the reset that puts a holder back to the values a run starts with.
// Built once per holder by `StaticsBuilder` (see StaticsBuilder.h).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace quench {

struct StaticField {
  // Name, kind and hints, as a component field has them. `info.address` stays empty: a static
  // has no owner, its place is `address`.
  FieldInfo info;
  void* address = nullptr;
  // Puts the field back to the value it held when it was described, which is the value every
  // run starts with (descriptions run before main).
  std::function<void()> reset;
};

struct StaticsType {
  std::string name;                ///< as scripts and the dump name it ("GameConstants")
  std::vector<StaticField> fields; ///< in declaration order

  const StaticField* findField(std::string_view fieldName) const;
  // Every field back to the value a run starts with, in declaration order.
  void resetForNewRun() const;
};

// Every described holder by name.
class StaticsRegistry {
 public:
  static void add(StaticsType& type);
  static const StaticsType* find(std::string_view name);
  static std::vector<const StaticsType*> all();  ///< sorted by name
};

}  // namespace quench
