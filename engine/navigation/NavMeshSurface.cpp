#include "engine/navigation/NavMeshSurface.h"

#include "engine/core/TypeBuilder.h"

namespace quench {

QUENCH_COMPONENT(NavMeshSurface) { type.field("walkable", &NavMeshSurface::walkable); }

}  // namespace quench
