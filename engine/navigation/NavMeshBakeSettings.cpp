/*
 * Exposes the navigation mesh bake parameters as an editable component and hands them on as a
 * plain NavMeshBuildSettings value.
 */
#include "engine/navigation/NavMeshBakeSettings.h"

#include "engine/core/TypeBuilder.h"

namespace quench {

// Ranges keep cell sizes above zero, while a radius, climb or region area of zero is allowed.
QUENCH_COMPONENT(NavMeshBakeSettings) {
  type.field("cellSize", &NavMeshBakeSettings::cellSize).range(0.01f, 10).unit("m");
  type.field("cellHeight", &NavMeshBakeSettings::cellHeight).range(0.01f, 10).unit("m");
  type.field("agentRadius", &NavMeshBakeSettings::agentRadius).range(0, 10).unit("m");
  type.field("agentHeight", &NavMeshBakeSettings::agentHeight).range(0.1f, 20).unit("m");
  type.field("agentMaxClimb", &NavMeshBakeSettings::agentMaxClimb).range(0, 10).unit("m");
  type.field("agentMaxSlope", &NavMeshBakeSettings::agentMaxSlope).range(0, 90).unit("degrees");
  type.field("tileSize", &NavMeshBakeSettings::tileSize).range(16, 1024).unit("cells");
  type.field("minRegionArea", &NavMeshBakeSettings::minRegionArea).range(0, 1000).unit("m²");
}

// Copies field by field, so later edits to the component don't alter a result already taken. A new
// setting needs a line here as well as its registration above.
NavMeshBuildSettings NavMeshBakeSettings::settings() const {
  NavMeshBuildSettings s;
  s.cellSize = cellSize;
  s.cellHeight = cellHeight;
  s.agentRadius = agentRadius;
  s.agentHeight = agentHeight;
  s.agentMaxClimb = agentMaxClimb;
  s.agentMaxSlope = agentMaxSlope;
  s.tileSize = tileSize;
  s.minRegionArea = minRegionArea;
  return s;
}

}  // namespace quench
