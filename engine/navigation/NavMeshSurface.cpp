/*
 * Exposes the walkable field and requests a bake when a marker is switched on or off; without a
 * NavigationSystem in the world, switching does nothing here.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationSystem.h"

namespace quench {

QUENCH_COMPONENT(NavMeshSurface) { type.field("walkable", &NavMeshSurface::walkable); }

void NavMeshSurface::onEnable() {
  if (auto* navigation = world().findSystem<NavigationSystem>()) navigation->requestBake();
}

void NavMeshSurface::onDisable() {
  if (auto* navigation = world().findSystem<NavigationSystem>()) navigation->requestBake();
}

}  // namespace quench
