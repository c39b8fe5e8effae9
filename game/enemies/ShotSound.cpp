#include "game/enemies/ShotSound.h"

#include "engine/core/TypeBuilder.h"

namespace quench::game {

QUENCH_COMPONENT(ShotSound) {
  type.field("gun", &ShotSound::gun);
  type.field("clip", &ShotSound::clip);
  type.field("source", &ShotSound::source);
}

// After the frame's updates, in which the gun may have fired.
void ShotSound::lateUpdate() {
  const Robot_Gun* g = gun.get();
  if (!g) return;
  const int fired = g->shotCount();
  if (fired != heard_)
    if (AudioSource* s = source.get(); s && clip) s->playOneShot(clip);
  heard_ = fired;
}

}  // namespace quench::game
