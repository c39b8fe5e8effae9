#pragma once
#include "engine/core/Behaviour.h"

namespace quench {

// Marks the static colliders of this object and its descendants for the navigation bake: as
// ground agents walk on (`walkable`), or as obstacles cut out of the mesh. The nearest enabled
// marker at or above a collider decides; colliders with none, triggers, and colliders that
// move with a Rigidbody are left out. Changes show after the next bake.
class NavMeshSurface : public Behaviour {
 public:
  bool walkable = true;
};

}  // namespace quench
