/*
 * Schedules delayed calls by registered name at start, the last of which leaves the scene.
 */
#include "game/menus/sss.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "game/mission/LevelLayout.h"

namespace quench::game {

QUENCH_COMPONENT(sss) {
  type.field("one", &sss::one);
  type.field("two", &sss::two);
  type.field("three", &sss::three);
  type.method("ins", &sss::ins);
  type.method("ins2", &sss::ins2);
  type.method("ins3", &sss::ins3);
}

void sss::start() {
  // The delays all count from start, so ins3 runs first although it is scheduled second.
  invoke("ins2", 2);
  invoke("ins3", 1.5f);
  invoke("ins", 6);
}

void sss::ins() { world().scenes().load("Main Menu"); }

void sss::ins2() {
  setActive(one, true);
  setActive(two, true);
}

void sss::ins3() { setActive(three, true); }

}  // namespace quench::game
