/*
 * Steps the world one frame and asks to stop once quit is requested.
 */
#include "engine/shell/HeadlessRunner.h"

#include "engine/core/World.h"

namespace quench {

bool HeadlessRunner::frame(World& world, float delta) {
  world.step(delta);
  return !world.quitRequested();
}

}  // namespace quench
