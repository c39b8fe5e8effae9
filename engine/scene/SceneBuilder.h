#pragma once
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneData.h"

namespace quench {

class GameObject;
class Transform;
class World;

// Turns checked scene data into objects (main thread only). References between the file's
// objects land on the objects just built, so every build of the same data is self-contained.
class SceneBuilder {
 public:
  // Builds every root of `data`, under `parent` if given, and returns them. Lifecycle calls
  // (created, enabled) wait for the outermost World::BuildScope, as for any bulk build.
  static std::vector<GameObject*> build(World& world, const SceneData& data, Transform* parent = nullptr);
};

// A copy of a template in the world: its tree, its field values, references inside it pointing
// into the copy, "(Clone)" after the root's name, the root placed at the world `position` and
// `rotation`.
GameObject& instantiateTemplate(World& world, const Prefab& prefab, Vector3 position, Quaternion rotation,
                                Transform* parent = nullptr);
// The same, keeping the pose the template's root has in its file (local to `parent`).
GameObject& instantiateTemplate(World& world, const Prefab& prefab, Transform* parent = nullptr);

}  // namespace quench
