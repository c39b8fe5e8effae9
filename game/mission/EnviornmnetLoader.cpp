/*
 * Instantiates the prefab set in the `environment` field into the component's own world on awake.
 */
#include "game/mission/EnviornmnetLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/SceneBuilder.h"

namespace quench::game {

QUENCH_COMPONENT(EnviornmnetLoader) { type.field("environment", &EnviornmnetLoader::environment); }

void EnviornmnetLoader::awake() {
  // With no prefab set nothing is added; the check must come before the dereference.
  if (environment) instantiateTemplate(world(), *environment);
}

}  // namespace quench::game
