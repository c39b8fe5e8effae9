/*
 * Each enabling schedules a delayed call, by its registered name, that deactivates the object
 * until something shows it again.
 */
#include "game/menus/donee.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"

namespace quench::game {

QUENCH_COMPONENT(donee) { type.method("Invokesss", &donee::Invokesss); }

void donee::onEnable() { invoke("Invokesss", 1); }

void donee::Invokesss() { gameObject().setActive(false); }

}  // namespace quench::game
