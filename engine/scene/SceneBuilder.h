#pragma once
#include <chrono>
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

  // The same build cut into slices that stop at a deadline, in the same order: every object with
  // its components first (parents before children, as in the file), then every object's field
  // values. `data` must outlive it.
  class Steps {
   public:
    using Clock = std::chrono::steady_clock;
    explicit Steps(const SceneData& data, Transform* parent = nullptr);
    // Builds on until `deadline` has passed or nothing is left; returns the share (0..1) done.
    float run(World& world, Clock::time_point deadline);
    bool done() const { return filled_ == order_.size(); }
    // The roots built, in the file's order (once done).
    std::vector<GameObject*> roots() const;

   private:
    struct Built {
      GameObject* object = nullptr;
      std::vector<Component*> slots;  ///< 0 the transform, then the listed components
    };
    void create(World& world, const ObjectData& o, int parentIndex);
    void fill(const ObjectData& o);

    const SceneData& data_;
    Transform* parent_;
    std::vector<const ObjectData*> order_;  ///< every object, pre-order
    std::vector<int> parentOf_;             ///< per object of order_, its parent's index (-1: a root)
    std::vector<Built> built_;              ///< by ObjectData::index
    size_t created_ = 0;
    size_t filled_ = 0;
  };
};

// A copy of a template in the world: its tree, its field values, references inside it pointing
// into the copy, "(Clone)" after the root's name, the root placed at the world `position` and
// `rotation`.
GameObject& instantiateTemplate(World& world, const Prefab& prefab, Vector3 position, Quaternion rotation,
                                Transform* parent = nullptr);
// The same, keeping the pose the template's root has in its file (local to `parent`).
GameObject& instantiateTemplate(World& world, const Prefab& prefab, Transform* parent = nullptr);

}  // namespace quench
