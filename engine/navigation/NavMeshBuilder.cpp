/*
 * Turns triangles into a Detour mesh, either whole or only for the tiles round a change. Both ways
 * first derive a plan (triangle areas, sizes in voxels, tile grid) and stop with a problem text if
 * it cannot be used. They then run the Recast stages tile by tile and hand each finished block of
 * data to the mesh, which owns it from then on. The plan points into the geometry's vertices, so
 * the geometry must stay unchanged until the bake ends.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshGeometry.h"

namespace quench {

// Defined here because the header only forward-declares dtNavMesh. Freeing the mesh also frees the
// tile data it was given to own.
void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

namespace {

// Recast reports its failures through a context; ours sends them to the engine log.
class BakeContext : public rcContext {
 public:
  BakeContext() : rcContext(false) {}

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR) Log::error("Navigation bake: " + std::string(msg, static_cast<size_t>(len)));
  }
};

// Recast's objects must go back through its own free functions; these deleters do that on every
// early return of buildTile.
struct HeightfieldFree { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct CompactFree { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct ContourFree { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct PolyMeshFree { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct DetailFree { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };

constexpr unsigned short kWalkFlag = 1;  // every baked polygon; the query filters include it

// Smallest power of two not below v: 30 gives 32, 0 and 1 give 1. v must not exceed 2^31, or p
// would wrap to 0.
unsigned int nextPow2(unsigned int v) {
  unsigned int p = 1;
  while (p < v) p <<= 1;
  return p;
}

// Rounds down, so it is exact only for powers of two: 32 gives 5. 0 and 1 give 0.
unsigned int log2Of(unsigned int v) {
  unsigned int r = 0;
  while (v > 1) {
    v >>= 1;
    ++r;
  }
  return r;
}

// The geometry, prepared once for all tiles.
struct Source {
  // Borrowed from the NavMeshGeometry, not copied; tris indexes into it.
  const float* verts;
  int nverts;
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  // Bounds of each triangle on the ground plane, so a tile can skip distant triangles without
  // reading their vertices.
  std::vector<float> triMinX, triMaxX, triMinZ, triMaxZ;
};

// Null data after a successful build means an empty tile. Otherwise the block belongs to the
// caller until the mesh accepts it.
struct TileBuild {
  unsigned char* data = nullptr;
  int size = 0;
  int polygons = 0;
};

// Returns true with out.data left null when the tile has nothing to walk on; false is kept for
// real failures.
bool buildTile(BakeContext& ctx, const Source& src, const rcConfig& base, const float* tileMin, const float* tileMax,
               int tx, int tz, TileBuild& out) {
  rcConfig cfg = base;
  rcVcopy(cfg.bmin, tileMin);
  rcVcopy(cfg.bmax, tileMax);
  // Widens the tile by its border so that erosion and regions at its edge take the neighbours'
  // geometry into account. With the default settings this is 5 cells of 0.3 m, 1.5 m on each side,
  // and it must agree with cfg.width and cfg.height.
  cfg.bmin[0] -= static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmin[2] -= static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmax[0] += static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmax[2] += static_cast<float>(cfg.borderSize) * cfg.cs;

  // Only the triangles that reach into this tile (with its border).
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  const size_t ntris = src.areas.size();
  for (size_t i = 0; i < ntris; ++i) {
    // Compares bounding rectangles, and touching counts as reaching in. A triangle let in
    // needlessly costs only time, while one left out would leave a hole.
    if (src.triMaxX[i] < cfg.bmin[0] || src.triMinX[i] > cfg.bmax[0] || src.triMaxZ[i] < cfg.bmin[2] ||
        src.triMinZ[i] > cfg.bmax[2])
      continue;
    tris.insert(tris.end(), src.tris.begin() + static_cast<long>(i * 3), src.tris.begin() + static_cast<long>(i * 3 + 3));
    areas.push_back(src.areas[i]);
  }
  if (tris.empty()) return true;

  std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return false;
  if (!rcRasterizeTriangles(&ctx, src.verts, src.nverts, tris.data(), areas.data(), static_cast<int>(areas.size()),
                            *solid, cfg.walkableClimb))
    return false;
  // Spans at most walkableClimb above walkable ground become walkable here, even those from
  // obstacles, so low steps do not cut the mesh. The next two filters then remove ledges and
  // places without headroom.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return false;
  // The compact field holds all that the later stages need, so the larger voxel field is released
  // early.
  solid.reset();
  // Erosion comes before the regions, so that polygon edges mark where an agent's centre may go,
  // not its side.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
  // The region partition below reads these distances, so they must be built first.
  if (!rcBuildDistanceField(&ctx, *chf)) return false;
  if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return false;

  std::unique_ptr<rcContourSet, ContourFree> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return false;
  if (cset->nconts == 0) return true;

  std::unique_ptr<rcPolyMesh, PolyMeshFree> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return false;
  std::unique_ptr<rcPolyMeshDetail, DetailFree> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return false;
  if (pmesh->npolys == 0) return true;
  // Polygons store vertex indices in 16 bits with 0xffff meaning none, so Detour would refuse this
  // tile; testing here gives a message that says what to change.
  if (pmesh->nverts >= 0xffff) {
    Log::error("Navigation bake: tile " + std::to_string(tx) + "," + std::to_string(tz) +
               " has too many vertices; use a smaller tileSize in the NavMeshBakeSettings.");
    return false;
  }
  // Recast leaves the flags at 0, and a query filter passes only polygons sharing a flag with it.
  for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams params{};
  // These pointers are only lent: dtCreateNavMeshData copies everything into one block, so pmesh
  // and dmesh may be freed on return.
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // Converted back from whole voxels, so the mesh records the rounded sizes: a radius of 0.5 m
  // becomes 2 cells, 0.6 m.
  params.walkableHeight = static_cast<float>(cfg.walkableHeight) * cfg.ch;
  params.walkableRadius = static_cast<float>(cfg.walkableRadius) * cfg.cs;
  params.walkableClimb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
  params.tileX = tx;
  // Detour calls the second ground axis y; here it is z.
  params.tileY = tz;
  params.tileLayer = 0;
  // Recast has already taken the border off these bounds, unlike cfg.bmin and cfg.bmax.
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  if (!dtCreateNavMeshData(&params, &out.data, &out.size)) return false;
  out.polygons = pmesh->npolys;
  return true;
}

// The geometry and the Recast configuration shared by every tile, and the tile grid over the
// geometry's bounds. Empty `problem` when it can be baked.
struct BakePlan {
  Source src;
  rcConfig cfg{};
  Vector3 bmin, bmax;
  int tilesX = 0, tilesZ = 0;
  unsigned int tileBits = 0;
  float tileWorld = 0;
  std::string problem;
};

// Fills the plan, or sets its problem and may leave the rest incomplete, so callers must test
// problem first.
void prepareBake(BakeContext& ctx, const NavMeshGeometry& geometry, const NavMeshBuildSettings& s, BakePlan& plan) {
  if (geometry.empty()) {
    plan.problem = "there are no marked static colliders to bake";
    return;
  }
  // Written as !(x > 0) so that NaN is refused as well. Cell sizes are divisors below.
  if (!(s.cellSize > 0) || !(s.cellHeight > 0) || s.tileSize < 8 || !(s.agentHeight > 0) || s.agentRadius < 0) {
    plan.problem = "the bake settings are out of range (cell size and height and agent height must be above 0, "
                   "tile size at least 8 cells)";
    return;
  }

  Source& src = plan.src;
  src.verts = geometry.vertices();
  src.nverts = geometry.vertexCount();
  const int ntris = geometry.triangleCount();
  src.tris.assign(geometry.triangles(), geometry.triangles() + ntris * 3);
  src.areas.assign(static_cast<size_t>(ntris), RC_NULL_AREA);
  src.triMinX.resize(static_cast<size_t>(ntris));
  src.triMaxX.resize(static_cast<size_t>(ntris));
  src.triMinZ.resize(static_cast<size_t>(ntris));
  src.triMaxZ.resize(static_cast<size_t>(ntris));
  // Ground first marked by slope; obstacles stay null area, so they block without being walked.
  std::vector<int> walkTris;
  // Maps the packed list of ground triangles back to the full one: if triangles 0 and 3 are
  // ground, walkAreas[1] belongs to areas[3].
  std::vector<size_t> walkIndex;
  for (int i = 0; i < ntris; ++i) {
    const size_t u = static_cast<size_t>(i);
    if (geometry.walkable()[u]) {
      walkTris.insert(walkTris.end(), src.tris.begin() + i * 3, src.tris.begin() + i * 3 + 3);
      walkIndex.push_back(u);
    }
    float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
    for (int k = 0; k < 3; ++k) {
      const float* v = &src.verts[src.tris[u * 3 + static_cast<size_t>(k)] * 3];
      minX = std::min(minX, v[0]);
      maxX = std::max(maxX, v[0]);
      minZ = std::min(minZ, v[2]);
      maxZ = std::max(maxZ, v[2]);
    }
    src.triMinX[u] = minX;
    src.triMaxX[u] = maxX;
    src.triMinZ[u] = minZ;
    src.triMaxZ[u] = maxZ;
  }
  {
    std::vector<unsigned char> walkAreas(walkIndex.size(), RC_NULL_AREA);
    // Only sets the area of triangles whose normal points up within the slope limit; steep and
    // downward faces keep the null area.
    rcMarkWalkableTriangles(&ctx, s.agentMaxSlope, src.verts, src.nverts, walkTris.data(),
                            static_cast<int>(walkIndex.size()), walkAreas.data());
    for (size_t i = 0; i < walkIndex.size(); ++i) src.areas[walkIndex[i]] = walkAreas[i];
  }

  rcConfig& cfg = plan.cfg;
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Height and radius round up and climb rounds down, so the voxel agent is never more able than
  // the real one: a climb of 0.5 m at 0.2 m voxels gives 2, not 3.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Recast counts area in cells: 2 m² at 0.3 m cells is 22.
  cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
  cfg.mergeRegionArea = 400;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.tileSize = s.tileSize;
  // Erosion treats the edge of the grid as a wall, so the border must be wider than the radius or
  // gaps would open between tiles.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;

  plan.bmin = geometry.boundsMin();
  plan.bmax = geometry.boundsMax();
  int gridW = 0, gridH = 0;
  const float origin[3] = {plan.bmin.x, plan.bmin.y, plan.bmin.z};
  const float extent[3] = {plan.bmax.x, plan.bmax.y, plan.bmax.z};
  rcCalcGridSize(origin, extent, cfg.cs, &gridW, &gridH);
  // Rounds up so the last, partly filled tile is kept: 100 m at 0.3 m is 333 cells, hence 6 tiles
  // of 64.
  plan.tilesX = (gridW + cfg.tileSize - 1) / cfg.tileSize;
  plan.tilesZ = (gridH + cfg.tileSize - 1) / cfg.tileSize;
  // Polygon references are 32 bits: tile bits and polygon bits share 22 of them.
  plan.tileBits = log2Of(nextPow2(static_cast<unsigned int>(std::max(1, plan.tilesX * plan.tilesZ))));
  if (plan.tileBits > 14)
    plan.problem = "the level needs " + std::to_string(plan.tilesX * plan.tilesZ) +
                   " tiles, more than 16384; raise tileSize or cellSize in the NavMeshBakeSettings";
  plan.tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
}

// Bakes tile (tx, tz) of the plan into `mesh`, in place of what stood there. -1 when Recast
// or Detour failed (with `problem` set), else the tile's polygon count (0: nothing walkable).
int bakeTileInto(BakeContext& ctx, const BakePlan& plan, int tx, int tz, dtNavMesh& mesh, std::string& problem) {
  // Detour refuses a tile where one already stands, so the old one goes first. If the bake then
  // fails, the place stays empty.
  if (const dtTileRef old = mesh.getTileRefAt(tx, tz, 0)) mesh.removeTile(old, nullptr, nullptr);
  const float tileMin[3] = {plan.bmin.x + static_cast<float>(tx) * plan.tileWorld, plan.bmin.y,
                            plan.bmin.z + static_cast<float>(tz) * plan.tileWorld};
  // Computed from the origin, not by adding up, so this edge equals the next tile's tileMin
  // exactly.
  const float tileMax[3] = {plan.bmin.x + static_cast<float>(tx + 1) * plan.tileWorld, plan.bmax.y,
                            plan.bmin.z + static_cast<float>(tz + 1) * plan.tileWorld};
  TileBuild tile;
  if (!buildTile(ctx, plan.src, plan.cfg, tileMin, tileMax, tx, tz, tile)) {
    dtFree(tile.data);
    problem = "Recast failed on tile " + std::to_string(tx) + "," + std::to_string(tz) + " (see the error above)";
    return -1;
  }
  if (!tile.data) return 0;
  // With this flag the mesh frees the data itself, but only once it has accepted the tile; on
  // refusal it is still ours.
  if (dtStatusFailed(mesh.addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
    dtFree(tile.data);
    problem = "Detour refused tile " + std::to_string(tx) + "," + std::to_string(tz);
    return -1;
  }
  return tile.polygons;
}

}  // namespace

NavMeshBuilder::Result NavMeshBuilder::build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& s) {
  Result result;
  BakeContext ctx;
  BakePlan plan;
  prepareBake(ctx, geometry, s, plan);
  if (!plan.problem.empty()) {
    result.problem = plan.problem;
    return result;
  }

  NavMeshPtr mesh(dtAllocNavMesh());
  dtNavMeshParams params{};
  const float origin[3] = {plan.bmin.x, plan.bmin.y, plan.bmin.z};
  rcVcopy(params.orig, origin);
  params.tileWidth = plan.tileWorld;
  params.tileHeight = plan.tileWorld;
  params.maxTiles = 1 << plan.tileBits;
  params.maxPolys = 1 << (22 - plan.tileBits);
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    result.problem = "Detour could not set up a navigation mesh of " + std::to_string(plan.tilesX * plan.tilesZ) + " tiles";
    return result;
  }

  for (int tz = 0; tz < plan.tilesZ; ++tz)
    for (int tx = 0; tx < plan.tilesX; ++tx) {
      const int polygons = bakeTileInto(ctx, plan, tx, tz, *mesh, result.problem);
      // The half-filled mesh is freed on this return; result.mesh is set only after every tile
      // succeeded.
      if (polygons < 0) return result;
      if (polygons == 0) continue;
      ++result.tiles;
      result.polygons += polygons;
    }
  if (result.tiles == 0) {
    result.problem = "no surface is wide, flat and open enough for the agent";
    return result;
  }
  result.mesh = std::move(mesh);
  return result;
}

NavMeshBuilder::Update NavMeshBuilder::rebuild(dtNavMesh& mesh, const NavMeshGeometry& geometry,
                                               const NavMeshBuildSettings& s, Vector3 changedMin, Vector3 changedMax) {
  Update update;
  BakeContext ctx;
  BakePlan plan;
  prepareBake(ctx, geometry, s, plan);
  const dtNavMeshParams* params = mesh.getParams();
  // Exact comparison works because equal bounds and settings give the same floats. Agent sizes and
  // slope are not compared, so the caller must see to those.
  if (plan.problem.empty() &&
      (params->orig[0] != plan.bmin.x || params->orig[1] != plan.bmin.y || params->orig[2] != plan.bmin.z ||
       params->tileWidth != plan.tileWorld ||
       params->maxTiles != (1 << plan.tileBits)))
    plan.problem = "the geometry's bounds or the settings differ from the mesh's";
  if (!plan.problem.empty()) {
    update.problem = plan.problem;
    return update;
  }
  // A tile sees the triangles reaching into it and its border: only tiles whose bordered area
  // reaches the change can come out differently.
  const float border = static_cast<float>(plan.cfg.borderSize) * plan.cfg.cs;
  // With a 19.2 m tile, a 1.5 m border and origin 0, a change from x = 20 to 21 gives first 0 and
  // last 1: tile 0 is baked too, as its border reaches 20.7.
  auto first = [&](float v, float origin) {
    return std::max(0, static_cast<int>(std::floor((v - border - origin) / plan.tileWorld)));
  };
  auto last = [&](float v, float origin, int count) {
    return std::min(count - 1, static_cast<int>(std::floor((v + border - origin) / plan.tileWorld)));
  };
  for (int tz = first(changedMin.z, plan.bmin.z); tz <= last(changedMax.z, plan.bmin.z, plan.tilesZ); ++tz)
    for (int tx = first(changedMin.x, plan.bmin.x); tx <= last(changedMax.x, plan.bmin.x, plan.tilesX); ++tx) {
      // Tiles done before a failure stay replaced and ok stays false, so the mesh no longer
      // matches either geometry.
      if (bakeTileInto(ctx, plan, tx, tz, mesh, update.problem) < 0) return update;
      ++update.tilesRebuilt;
    }
  // Detour's public getTile is the const one; the other overload is private.
  const dtNavMesh& built = mesh;
  for (int i = 0; i < built.getMaxTiles(); ++i) {
    const dtMeshTile* tile = built.getTile(i);
    // Slots without a tile have no header. The whole mesh is counted again because replaced tiles
    // may have gained or lost polygons.
    if (!tile || !tile->header) continue;
    ++update.tiles;
    update.polygons += tile->header->polyCount;
  }
  update.ok = true;
  return update;
}

}  // namespace quench
