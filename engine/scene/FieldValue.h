#pragma once
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace quench {

// A reference as written in data: an object path, and for component references the type
// named (empty: the first component that fits the field). Inside a scene or template file the
// parser also records which of the file's objects it names, so every copy can be remapped.
struct RefValue {
  std::string path;      ///< "/Canvas/InfoDialog/Text"
  std::string typeName;  ///< "Text", or empty
  int node = -1;         ///< pre-order index of the object within its file (-1: not resolved)
  int slot = -1;         ///< component on it: 0 the transform, k the k-th listed; -1 the object itself
};

struct FieldValue;

// A described struct's value: one entry per member of the struct, in described order; members
// the data left out are not `given` and keep the struct's defaults.
struct StructValue {
  std::vector<FieldValue> members;
  std::vector<bool> given;
};

// A field's value read from JSON and checked against the field's kind, before any object
// exists. Enums hold their value as an int; null references and assets hold nothing.
struct FieldValue {
  using Array = std::vector<FieldValue>;
  std::variant<std::monostate, bool, int, float, std::string, Vector2, Vector3, Quaternion, Color, Array, RefValue,
               std::shared_ptr<Asset>, StructValue>
      value;
};

}  // namespace quench
