#pragma once
#include <memory>
#include <string>

#include "engine/navigation/NavMeshBuildSettings.h"

class dtNavMesh;

namespace quench {

class NavMeshGeometry;

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// Bakes a tiled Detour navigation mesh from triangles with Recast: rasterise, filter what an
// agent cannot stand on, erode by the agent radius, partition into regions, then polygons.
class NavMeshBuilder {
 public:
  struct Result {
    NavMeshPtr mesh;       ///< null when nothing walkable was found or the bake failed
    int tiles = 0;         ///< tiles holding polygons
    int polygons = 0;
    std::string problem;   ///< why there is no mesh, for the log
  };

  static Result build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);
};

}  // namespace quench
