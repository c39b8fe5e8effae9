#pragma once
#include "engine/core/Component.h"
#include "engine/navigation/NavMeshBuildSettings.h"

namespace quench {

// Bake settings kept in a scene: the first one found in the world is used when the navigation
// mesh is baked; without one the defaults of NavMeshBuildSettings apply.
class NavMeshBakeSettings : public Component {
 public:
  float cellSize = NavMeshBuildSettings{}.cellSize;            ///< (m)
  float cellHeight = NavMeshBuildSettings{}.cellHeight;        ///< (m)
  float agentRadius = NavMeshBuildSettings{}.agentRadius;      ///< (m)
  float agentHeight = NavMeshBuildSettings{}.agentHeight;      ///< (m)
  float agentMaxClimb = NavMeshBuildSettings{}.agentMaxClimb;  ///< (m)
  float agentMaxSlope = NavMeshBuildSettings{}.agentMaxSlope;  ///< (degrees)
  int tileSize = NavMeshBuildSettings{}.tileSize;              ///< (cells)
  float minRegionArea = NavMeshBuildSettings{}.minRegionArea;  ///< (m²)

  NavMeshBuildSettings settings() const;
};

}  // namespace quench
