#pragma once
// A scene or template file read and checked: plain data, made without touching any world (so
// possibly on a worker thread), turned into objects by SceneBuilder.
#include <string>
#include <vector>

#include "engine/core/TypeInfo.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/FieldValue.h"

namespace quench {

struct FieldData {
  const FieldInfo* field = nullptr;
  FieldValue value;
};

struct ComponentData {
  const ComponentType* type = nullptr;
  bool enabled = true;
  std::vector<FieldData> fields;  ///< only the fields the file sets; the rest keep their defaults
};

struct ObjectData {
  std::string name;
  std::string tag = "Untagged";
  bool active = true;
  bool survivesLoads = false;  ///< roots only: kept when another scene loads
  Vector3 position;            ///< local
  Quaternion rotation;         ///< local
  Vector3 scale{1, 1, 1};      ///< local
  std::vector<ComponentData> components;
  std::vector<ObjectData> children;
  int index = 0;  ///< pre-order position within the file, what references point at
};

struct SceneData {
  std::string file;  ///< asset path (or file name) it was read from, for messages
  std::string name;
  std::vector<ObjectData> roots;
  int objectCount = 0;
};

}  // namespace quench
