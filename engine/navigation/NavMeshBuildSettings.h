#pragma once

namespace quench {

// How a navigation mesh is baked: the voxel grid Recast works on and the agent it is made for.
// Smaller cells follow the geometry more closely and take longer to bake.
struct NavMeshBuildSettings {
  float cellSize = 0.3f;      ///< (m) width of a voxel
  float cellHeight = 0.2f;    ///< (m) height of a voxel
  float agentRadius = 0.5f;   ///< (m) walls are kept this far from the walkable area
  float agentHeight = 2.0f;   ///< (m) free height needed above a walkable surface
  float agentMaxClimb = 0.4f; ///< (m) highest step an agent walks up
  float agentMaxSlope = 45;   ///< (degrees) steepest slope that is walkable
  int tileSize = 64;          ///< (cells) the mesh is baked in square tiles of this many cells
  float minRegionArea = 2;    ///< (m²) smaller islands of walkable area are dropped

  bool operator==(const NavMeshBuildSettings&) const = default;
};

}  // namespace quench
