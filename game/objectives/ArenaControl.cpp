#include "game/objectives/ArenaControl.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "game/mission/LevelLayout.h"
#include "game/state/SavedProgress.h"

namespace quench::game {

QUENCH_COMPONENT(ArenaControl) {
  type.field("robot1", &ArenaControl::robot1);
  type.field("robot2", &ArenaControl::robot2);
}

void ArenaControl::start() {
  if (world().settings().getInt(keys::Score) == 0) setActive(robot1, true);
  if (world().settings().getInt(keys::Score) == 1) {
    setActive(robot1, false);
    setActive(robot2, true);
  }
}

void ArenaControl::update() {
  // The load replaces the scene at the end of the frame, so the stage step below still runs.
  if (world().input().getKeyDown(quench::Key::Q)) world().scenes().load(0);
  const int stage = world().settings().getInt(keys::Score);
  if (stage == 0) setActive(robot1, true);
  if (stage == 1) setActive(robot2, true);
}

}  // namespace quench::game
