#pragma once
#include "engine/core/Behaviour.h"

namespace quench {

// Marks the static colliders of this object and its descendants for the navigation bake: as
// ground agents walk on (`walkable`), or as obstacles cut out of the mesh. The nearest enabled
// marker at or above a collider decides; colliders with none, triggers, and colliders that
// move with a Rigidbody are left out. Changes to the fields show after the next bake; a marker
// switched on or off asks for one itself, made at the end of that frame's late step.
class NavMeshSurface : public Behaviour {
 public:
  bool walkable = true;

  // A surface switched on or off after its scene loaded asks for a new bake.
  void onEnable() override;
  void onDisable() override;
};

}  // namespace quench
