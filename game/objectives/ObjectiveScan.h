#pragma once
// What the objectives share: they watch the scene by counting active tagged objects on a slow
// timer instead of holding references to the enemies, so waves can be added, removed or
// switched on later by scene content alone.
#include <string_view>

#include "engine/core/World.h"

namespace quench::game {

// Active objects carrying `tag`; inactive ones never count.
inline int countActive(const World& world, std::string_view tag) {
  return static_cast<int>(world.findAllWithTag(tag).size());
}

// Counts `time` down by the frame's scaled delta; true (and `time` set back to `period`, the
// overshoot dropped) when it has gone below zero. Paused play (time scale 0) never scans.
inline bool scanDue(float& time, float deltaTime, float period) {
  time -= deltaTime;
  if (!(time < 0)) return false;
  time = period;
  return true;
}

// Hides the player's on-screen interface: the canvas of the object tagged "PlayerUI" stops
// drawing, the object itself stays active.
void hidePlayerUI(const World& world);

}  // namespace quench::game
