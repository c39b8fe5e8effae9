#pragma once
#include <memory>
#include <string>

#include "engine/math/Vector3.h"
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
// Tiles are built side by side on `threads` threads (0: one per core the process may run on, up
// to eight), the calling thread among them; the mesh comes out the same whatever the number.
class NavMeshBuilder {
 public:
  struct Result {
    NavMeshPtr mesh;       ///< null when nothing walkable was found or the bake failed
    int tiles = 0;         ///< tiles holding polygons
    int polygons = 0;
    std::string problem;   ///< why there is no mesh, for the log
  };

  static Result build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings, int threads = 0);

  struct Update {
    bool ok = false;
    int tilesRebuilt = 0;  ///< tiles baked again (some may have come out empty)
    int tiles = 0;         ///< tiles holding polygons afterwards
    int polygons = 0;
    std::string problem;   ///< why it could not be done; the mesh must then be baked whole
  };
  // Bakes again, from `geometry`, only the tiles of `mesh` that the change between `changedMin`
  // and `changedMax` (on x and z) can reach; the rest of the mesh, and every polygon reference
  // into it, stays. `mesh` must come from build() with the same settings over geometry of the
  // same bounds. Cheap when a small thing comes or goes in a large level.
  static Update rebuild(dtNavMesh& mesh, const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                        Vector3 changedMin, Vector3 changedMax, int threads = 0);
};

}  // namespace quench
