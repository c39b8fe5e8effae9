/*
 * Deactivates its own object through a delayed call by name; the object stays in the scene, merely
 * inactive.
 */
#include "game/menus/Destroysss.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"

namespace quench::game {

QUENCH_COMPONENT(Destroysss) { type.method("Done", &Destroysss::Done); }

void Destroysss::start() { invoke("Done", 6); }

void Destroysss::Done() { gameObject().setActive(false); }

}  // namespace quench::game
