/*
 * Counts timeout down by frame time and rewrites the light's range to match. The countdown ends at
 * 0.1 s, not 0, so the default 0.5 s shines for about 0.4 s.
 */
#include "game/utilities/light_delete.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace quench::game {

QUENCH_COMPONENT(light_delete) {
  type.field("timeout", &light_delete::timeout).unit("s");
  type.field("Light", &light_delete::Light);
}

void light_delete::update() {
  quench::Light* light = Light.get();
  if (timeout > 0.1f) {
    timeout = timeout - world().time().deltaTime;
    if (light) light->range = 15;
  } else if (light) {
    light->range = 0;
  }
}

}  // namespace quench::game
